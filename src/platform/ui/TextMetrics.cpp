#include "platform/ui/TextMetrics.h"

#include <string>

#include "platform/ui/Graphic.h"

namespace eng {

namespace {

// DejaVu Sans averages a little over half an em per character, its bold face a little more.
class EstimatedText : public TextMeasurer {
 public:
  float Width(std::string_view line, float px, bool bold) override {
    return static_cast<float>(Utf8Length(std::string(line))) * px * (bold ? 0.62f : 0.56f);
  }
  float LineHeight(float px, bool) override { return px * 1.17f; }
};

EstimatedText& Estimate() {
  static EstimatedText estimate;
  return estimate;
}

TextMeasurer* g_measurer = nullptr;

}  // namespace

void SetTextMeasurer(TextMeasurer* measurer) { g_measurer = measurer; }

TextMeasurer& CurrentTextMeasurer() { return g_measurer ? *g_measurer : Estimate(); }

}  // namespace eng
