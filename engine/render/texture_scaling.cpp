/*
 * Shrinks an image with a box filter that handles fractional ratios. The pixel coverage is worked
 * out once per axis; each output pixel then combines one row span with one column span, and the
 * result becomes a new texture while the source stays untouched.
 */
#include "engine/render/texture_scaling.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {
namespace {

// The source pixels a destination pixel covers along one axis, with the covered share of each.
struct Span {
  int first = 0;
  std::vector<double> weights;
};

// Shrinking 5 pixels to 2 gives a step of 2.5: the first span starts at 0 with weights 1, 1, 0.5,
// the second at 2 with weights 0.5, 1, 1. The shared middle pixel is split between them.
std::vector<Span> Spans(int sourceSize, int size) {
  std::vector<Span> spans(static_cast<size_t>(size));
  const double step = static_cast<double>(sourceSize) / size;
  for (int d = 0; d < size; ++d) {
    const double from = d * step, to = (d + 1) * step;
    Span& s = spans[static_cast<size_t>(d)];
    s.first = static_cast<int>(std::floor(from));
    // The test against sourceSize keeps a rounded-up end from reaching past the last pixel.
    for (int p = s.first; p < sourceSize && p < to; ++p)
      s.weights.push_back(std::min<double>(p + 1, to) - std::max<double>(p, from));
  }
  return spans;
}

}  // namespace

std::shared_ptr<Texture> ScaledDown(const Texture& source, int width, int height) {
  if (width < 1 || height < 1 || width > source.Width() || height > source.Height()) return nullptr;
  const std::vector<Span> columns = Spans(source.Width(), width), rows = Spans(source.Height(), height);
  const std::vector<uint8_t>& in = source.Pixels();
  std::vector<uint8_t> out(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  for (int y = 0; y < height; ++y) {
    const Span& row = rows[static_cast<size_t>(y)];
    for (int x = 0; x < width; ++x) {
      const Span& column = columns[static_cast<size_t>(x)];
      double r = 0, g = 0, b = 0, a = 0, area = 0;
      for (size_t j = 0; j < row.weights.size(); ++j)
        for (size_t i = 0; i < column.weights.size(); ++i) {
          // The covered area of a source pixel is the product of its shares along the two axes.
          const double w = row.weights[j] * column.weights[i];
          const size_t p = (static_cast<size_t>(row.first + static_cast<int>(j)) * source.Width() +
                            static_cast<size_t>(column.first + static_cast<int>(i))) * 4;
          const double alpha = in[p + 3] / 255.0;
          r += w * alpha * in[p];
          g += w * alpha * in[p + 1];
          b += w * alpha * in[p + 2];
          a += w * alpha;
          area += w;
        }
      uint8_t* o = &out[(static_cast<size_t>(y) * width + x) * 4];
      // Dividing by the summed alpha undoes the weighting: opaque red beside a clear pixel of
      // equal area stays red 255, with alpha 128. Where every covered pixel is clear, the colour
      // stays 0 and nothing is divided by zero.
      if (a > 0) {
        o[0] = static_cast<uint8_t>(std::lround(std::clamp(r / a, 0.0, 255.0)));
        o[1] = static_cast<uint8_t>(std::lround(std::clamp(g / a, 0.0, 255.0)));
        o[2] = static_cast<uint8_t>(std::lround(std::clamp(b / a, 0.0, 255.0)));
      }
      o[3] = static_cast<uint8_t>(std::lround(std::clamp(255.0 * a / area, 0.0, 255.0)));
    }
  }
  return Texture::Create(width, height, std::move(out));
}

}  // namespace engine
