#pragma once
// The page metrics and the preview's page counters: shared state of the program, set by every
// print or preview run and read by the preview window.
#include <cstdint>

namespace Module1 {

// Millimetres, except LinesPerPage (lines).
extern int32_t PageHeight;
extern int32_t PrintWidth;
extern int32_t LineHeight;
extern int32_t LinesPerPage;

// The preview's shown page and page count.
extern int16_t PreviewPage;
extern int16_t PreviewPageCount;

}  // namespace Module1
