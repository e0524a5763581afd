#pragma once
// The chunk sequence of one PNG file, read in file order up to and including
// IEND, each refusal raised where its condition is first met.
#include <memory>

#include "picture/InflatePath.h"
#include "picture/PngPicture.h"
#include "picture/PngSource.h"

std::unique_ptr<TPngPicture> ReadPngPicture(TPngSource& Source,
                                            TInflatePath Path = TInflatePath::Fast);
