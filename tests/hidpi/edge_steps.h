#pragma once
// How an edge steps across a picture: the first row (from the top) of each column in which a
// pixel is "inside" a shape. A picture blown up from half its resolution has only 2 x 2 blocks:
// every run of equal rows and every step between runs spans an even number of pixels. A picture
// drawn at full resolution has odd runs or odd steps along any slanted edge.

#include <QImage>

#include <functional>
#include <optional>
#include <vector>

// First inside row of each column from `left` to `right` (inclusive) within rows [top, bottom].
inline std::vector<std::optional<int>> EdgeRows(const QImage& image, int left, int right, int top, int bottom,
                                                const std::function<bool(QRgb)>& inside)
{
    std::vector<std::optional<int>> rows;
    for (int x = left; x <= right; ++x) {
        std::optional<int> first;
        for (int y = top; y <= bottom && !first; ++y)
            if (inside(image.pixel(x, y))) first = y;
        rows.push_back(first);
    }
    return rows;
}

struct EdgeSteps {
    int Steps = 0;     // changes of row between neighbouring columns
    int OddSpans = 0;  // runs and steps of an odd number of pixels
};

// Runs of equal rows and steps between them along an edge; columns without the shape, and the
// first and last run (cut by the range), are left out.
inline EdgeSteps CountEdgeSteps(const std::vector<std::optional<int>>& rows)
{
    EdgeSteps result;
    int run = 0;
    bool first = true;
    for (std::size_t i = 1; i < rows.size(); ++i) {
        if (!rows[i] || !rows[i - 1]) {
            run = 0;
            first = true;
            continue;
        }
        ++run;
        const int step = *rows[i] - *rows[i - 1];
        if (step == 0) continue;
        ++result.Steps;
        if (step % 2 != 0) ++result.OddSpans;
        if (!first && run % 2 != 0) ++result.OddSpans;
        first = false;
        run = 0;
    }
    return result;
}
