// Placeholder until the reader lands: refuses every file.
#include "picture/PngObject.h"

#include <fstream>

#include "platform/Exceptions.h"

struct TPngPicture {};

TPngObject::TPngObject() = default;
TPngObject::~TPngObject() = default;

void TPngObject::LoadFromFile(const std::string& FileName) {
  std::ifstream File(FileName, std::ios::binary);
  if (!File) Fail(TMessage::CannotOpenFile, FileName);
  Fail(TMessage::PngInvalidHeader);
}

std::uint32_t TPngObject::Width() const { return 0; }
std::uint32_t TPngObject::Height() const { return 0; }
void TPngObject::Draw(TBitmap24&) const {}
