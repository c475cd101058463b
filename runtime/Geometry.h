// SPDX-License-Identifier: GPL-3.0-or-later
// Pixel geometry: twips to pixels, rectangles, and small rectangle regions.
#pragma once

#include <algorithm>
#include <vector>

namespace drommelby {

inline constexpr int kTwipsPerPixel = 15;

// Twips to whole pixels, rounding towards negative infinity so that a control
// moved one twip at a time advances one pixel every 15 twips.
constexpr int toPixels(int twips) {
    return twips >= 0 ? twips / kTwipsPerPixel : -((-twips + kTwipsPerPixel - 1) / kTwipsPerPixel);
}

struct Point {
    int x = 0, y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;

    bool empty() const { return w <= 0 || h <= 0; }
    int right() const { return x + w; }  // exclusive
    int bottom() const { return y + h; }
    bool contains(Point p) const { return p.x >= x && p.x < right() && p.y >= y && p.y < bottom(); }
    long area() const { return empty() ? 0 : static_cast<long>(w) * h; }
    Rect intersected(const Rect& o) const {
        const int l = std::max(x, o.x), t = std::max(y, o.y);
        const int r = std::min(right(), o.right()), b = std::min(bottom(), o.bottom());
        return r > l && b > t ? Rect{l, t, r - l, b - t} : Rect{};
    }
    Rect translated(int dx, int dy) const { return {x + dx, y + dy, w, h}; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// A set of disjoint rectangles; enough to find where a control is uncovered.
class Region {
public:
    Region() = default;
    explicit Region(const Rect& r) {
        if (!r.empty()) rects_.push_back(r);
    }

    void subtract(const Rect& cut) {
        if (cut.empty()) return;
        std::vector<Rect> out;
        out.reserve(rects_.size() + 4);
        for (const Rect& r : rects_) {
            const Rect i = r.intersected(cut);
            if (i.empty()) {
                out.push_back(r);
                continue;
            }
            // Up to four pieces of r around i: above, below, left, right.
            if (i.y > r.y) out.push_back({r.x, r.y, r.w, i.y - r.y});
            if (i.bottom() < r.bottom()) out.push_back({r.x, i.bottom(), r.w, r.bottom() - i.bottom()});
            if (i.x > r.x) out.push_back({r.x, i.y, i.x - r.x, i.h});
            if (i.right() < r.right()) out.push_back({i.right(), i.y, r.right() - i.right(), i.h});
        }
        rects_ = std::move(out);
    }

    bool empty() const { return rects_.empty(); }
    const std::vector<Rect>& rects() const { return rects_; }

    // The rectangle with the largest area (the first of equals), or an empty one.
    Rect largest() const {
        Rect best;
        for (const Rect& r : rects_)
            if (r.area() > best.area()) best = r;
        return best;
    }

private:
    std::vector<Rect> rects_;
};

}  // namespace drommelby
