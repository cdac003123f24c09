// demo_layouts.h: the standard report layouts, built into the demo-data maker from
// reports/layouts/ so that a demonstration directory gets its report directory filled.
#ifndef ORVANA_TOOLS_DEMO_LAYOUTS_H
#define ORVANA_TOOLS_DEMO_LAYOUTS_H

#include <cstddef>

namespace vor::demo {

struct DemoLayout {
  const char* fileName;  // as the report definitions name it: base name in capitals, ".RPT"
  const char* text;      // the JSON layout
};

extern const DemoLayout kDemoLayouts[];
extern const std::size_t kDemoLayoutCount;

}  // namespace vor::demo

#endif  // ORVANA_TOOLS_DEMO_LAYOUTS_H
