#pragma once
// A spiral picture rasterised by a library that shares no code with the
// encoder: the spiral is written as an SVG file, its geometry worked out
// here on its own, and rendered by librsvg's rsvg-convert.
//
// The SVG holds the background, the disc and, for each sample, the
// quadrilateral of the band from half a sample before its ray to half a
// sample after: corners on the band's inner and outer edges, half a track
// width either side of its middle, which falls by 916/39 / 22050 pixels a
// sample from the outermost band's middle (on whole turns each turn starts
// on its rounded column). Each sample is a path of its own, in the order of
// the samples, as a program drawing the sound would put them down: each
// later one over the ones before, their anti-aliased edges blending where
// they meet.
#include <cstdint>
#include <filesystem>
#include <span>

#include "encoder/SpiralLayout.h"

void WriteSvgSpiral(std::span<const std::uint8_t> Samples, const TSpiralLayout& Layout, TTurns Turns,
                    const std::filesystem::path& SvgFile);

// Renders SvgFile at the layout's size into PngFile; std::runtime_error when
// rsvg-convert fails.
void RenderSvg(const std::filesystem::path& SvgFile, const TSpiralLayout& Layout,
               const std::filesystem::path& PngFile);
