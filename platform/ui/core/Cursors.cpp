#include "platform/ui/core/Cursors.h"

#include <cstring>

namespace {

constexpr TCursorInfo kCursors[] = {
    {crDefault, "crDefault", TSystemCursor::Arrow},    {crArrow, "crArrow", TSystemCursor::Arrow},
    {crCross, "crCross", TSystemCursor::Arrow},        {crIBeam, "crIBeam", TSystemCursor::IBeam},
    {crSizeNESW, "crSizeNESW", TSystemCursor::SizeNESW}, {crSizeNS, "crSizeNS", TSystemCursor::SizeNS},
    {crSizeNWSE, "crSizeNWSE", TSystemCursor::SizeNWSE}, {crSizeWE, "crSizeWE", TSystemCursor::SizeWE},
    {crHourGlass, "crHourGlass", TSystemCursor::Wait}, {crDrag, "crDrag", TSystemCursor::Drag},
    {crNo, "crNo", TSystemCursor::No},                 {crSizeAll, "crSizeAll", TSystemCursor::SizeAll},
    {crHandPoint, "crHandPoint", TSystemCursor::Hand}, {crNoDrop, "crNoDrop", TSystemCursor::No},
};

}  // namespace

const TCursorInfo* FindCursor(TCursor Cursor) {
  for (const TCursorInfo& c : kCursors)
    if (c.Cursor == Cursor) return &c;
  return nullptr;
}

const TCursorInfo* FindCursor(const char* Name) {
  for (const TCursorInfo& c : kCursors)
    if (std::strcmp(c.Name, Name) == 0) return &c;
  return nullptr;
}

TSystemCursor SystemCursor(TCursor Cursor) {
  const TCursorInfo* c = FindCursor(Cursor);
  return c ? c->Shape : TSystemCursor::Arrow;
}
