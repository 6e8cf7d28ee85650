// The page metrics and the preview's page counters, alive for the whole run.
#include "core/PageMetrics.h"

namespace Module1 {

int32_t PageHeight = 0;
int32_t PrintWidth = 0;
int32_t LineHeight = 0;
int32_t LinesPerPage = 0;

int16_t PreviewPage = 1;
int16_t PreviewPageCount = 1;

}  // namespace Module1
