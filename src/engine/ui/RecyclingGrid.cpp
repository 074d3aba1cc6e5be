/*
 * Shows a long run of data through a small set of cell objects that are moved and refilled as the
 * content scrolls. UpdateCells does the main work: it sizes the content for the full row count,
 * turns the scroll offset into a range of indices, moves live cells outside that range to the
 * pool, then fills the gaps from the pool before instantiating more. LateUpdate calls it to follow
 * scrolling, while SetCount and Refresh call it with a forced rebind.
 */
#include "engine/ui/RecyclingGrid.h"

#include <algorithm>
#include <cmath>

namespace engine {

ScrollList* RecyclingGrid::scrollList() const {
    if (ScrollList* s = scroll.get()) return s;
    return GetComponent<ScrollList>();
}

void RecyclingGrid::Awake() {
    if (!scroll) scroll = Ref<ScrollList>(GetComponent<ScrollList>());
}

int RecyclingGrid::columnCount() const {
    if (columns > 0) return columns;
    ScrollList* s = scrollList();
    RectTransform* view = s ? s->viewRect() : nullptr;
    const float width = view ? view->rect().width - paddingLeft : 0;
    const float step = cellSize.x + spacing.x;
    // The last column needs no spacing after it, so one spacing is added to the width before
    // dividing: width 620, cells of 200 and spacing 10 give 630 / 210 = 3. At least 1 is returned,
    // since callers divide by the result.
    return std::max(1, step > 0 ? static_cast<int>((width + spacing.x) / step) : 1);
}

void RecyclingGrid::SetCount(int count) {
    count_ = std::max(0, count);
    UpdateCells(true);
}

void RecyclingGrid::Refresh() {
    UpdateCells(true);
}

SceneObject* RecyclingGrid::CellFor(int index) const {
    for (const Cell& c : live_)
        if (c.index == index && c.object) return c.object.get();
    return nullptr;
}

void RecyclingGrid::PlaceCell(SceneObject& cell, int index) const {
    RectTransform& rt = RectOf(cell);
    const int cols = columnCount();
    // With 3 columns, index 7 lands in row 2, column 1. Anchors and pivot sit at the top left, so
    // lower rows get a more negative y.
    const int row = index / cols, column = index % cols;
    rt.SetAnchors({0, 1}, {0, 1});
    rt.SetPivot({0, 1});
    rt.SetSizeDelta(cellSize);
    rt.SetAnchoredPosition({paddingLeft + static_cast<float>(column) * (cellSize.x + spacing.x),
                            -(paddingTop + static_cast<float>(row) * (cellSize.y + spacing.y))});
}

void RecyclingGrid::ScrollTo(int index) {
    ScrollList* s = scrollList();
    RectTransform* content = s ? s->content.get() : nullptr;
    if (!content || count_ == 0) return;
    // The content must have its current height before maxScroll is derived from it; the second
    // UpdateCells call then fills the rows at the new position.
    UpdateCells();
    index = std::clamp(index, 0, count_ - 1);
    const float rowTop =
        paddingTop + static_cast<float>(index / columnCount()) * (cellSize.y + spacing.y);
    const float viewHeight = s->viewRect()->rect().height;
    const float maxScroll = std::max(0.0f, content->rect().height - viewHeight);
    const Vector2 p = content->anchoredPosition();
    s->StopMovement();
    content->SetAnchoredPosition({p.x, std::clamp(rowTop, 0.0f, maxScroll)});
    UpdateCells();
}

void RecyclingGrid::UpdateCells(bool rebindAll) {
    ScrollList* s = scrollList();
    RectTransform* content = s ? s->content.get() : nullptr;
    RectTransform* view = s ? s->viewRect() : nullptr;
    if (!content || !view) return;
    // With arrangeItems on, the list would stack the live cells itself and shrink the content to
    // fit just those.
    s->arrangeItems = false;
    s->vertical = true;
    s->horizontal = false;

    const int cols = columnCount();
    // Rounds up so a partly filled row counts: 10 items in 3 columns make 4 rows.
    const int rows = (count_ + cols - 1) / cols;
    const float rowStep = cellSize.y + spacing.y;
    const float height = rows > 0
                             ? paddingTop + paddingBottom + static_cast<float>(rows) * cellSize.y +
                                   static_cast<float>(rows - 1) * spacing.y
                             : paddingTop + paddingBottom;
    // The content hangs from the top of the view and spans its width.
    if (content->anchorMin() != Vector2{0, 1} || content->anchorMax() != Vector2{1, 1})
        content->SetAnchors({0, 1}, {1, 1});
    if (content->pivot() != Vector2{0.5f, 1}) content->SetPivot({0.5f, 1});
    if (std::fabs(content->rect().height - height) > 1e-3f)
        content->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, height);

    // Rows in view: the content's upward offset is how far the view has scrolled down.
    const float scrolled = content->anchoredPosition().y;
    const float viewHeight = view->rect().height;
    int first = 0, last = -1;
    if (rows > 0 && rowStep > 0) {
        // With a row step of 100, no padding, a view of 250 and a scroll of 120, rows 1 to 3 are
        // visible and a margin of 1 widens that to 0 to 4.
        first = static_cast<int>(std::floor((scrolled - paddingTop) / rowStep)) - marginRows;
        last = static_cast<int>(std::ceil((scrolled + viewHeight - paddingTop) / rowStep)) - 1 +
               marginRows;
        first = std::clamp(first, 0, rows - 1);
        last = std::clamp(last, 0, rows - 1);
    }
    const int firstIndex = first * cols;
    // The last row may be short, hence the cap at count_ - 1. With no rows this gives -1, so the
    // live cells are all pooled and the fill loop does not run.
    const int lastIndex = std::min(count_ - 1, (last + 1) * cols - 1);

    // Cells that left the range go back to the pool.
    for (size_t i = 0; i < live_.size();) {
        Cell& c = live_[i];
        if (!c.object || c.index < firstIndex || c.index > lastIndex) {
            if (SceneObject* o = c.object.get()) {
                o->SetActive(false);
                pool_.push_back(c.object);
            }
            // Removal swaps in the last entry, so i stays put and that entry is checked next.
            live_[i] = live_.back();
            live_.pop_back();
            continue;
        }
        ++i;
    }
    for (int index = firstIndex; index <= lastIndex; ++index) {
        SceneObject* cell = CellFor(index);
        const bool fresh = cell == nullptr;
        if (fresh) {
            // Pooled references whose object is gone yield null and are dropped.
            while (!pool_.empty() && !cell) {
                cell = pool_.back().get();
                pool_.pop_back();
            }
            if (!cell) {
                cell = &gameObject().engine().Instantiate(cellTemplate, &content->transform());
                ++made_;
            }
            live_.push_back({Ref<SceneObject>(cell), index});
        }
        // Cells that stayed in range keep their place and contents unless a rebind was asked for.
        if (fresh || rebindAll) {
            PlaceCell(*cell, index);
            cell->SetActive(true);
            if (bind) bind(*cell, index);
        }
    }
}

void RecyclingGrid::LateUpdate() {
    UpdateCells();
}

} // namespace engine
