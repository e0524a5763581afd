#pragma once
// The chunk sequence of one PNG file, read in file order up to and including
// IEND, each refusal raised where its condition is first met.
#include <memory>

#include "picture/InflatePath.h"
#include "picture/PngPicture.h"
#include "picture/PngSource.h"
#include "platform/RasterRowWatch.h"

// Watch, when given, is told each row of a picture stored straight into its
// raster (one pass, no alpha), on the thread that stores it, and is
// restarted at each reading of the file.
std::unique_ptr<TPngPicture> ReadPngPicture(TPngSource& Source,
                                            TInflatePath Path = TInflatePath::Fast,
                                            TRasterRowWatch* Watch = nullptr);
