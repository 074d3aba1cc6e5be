#pragma once
// A long grid of cells in a vertical scroll view that only keeps the cells in view (plus a margin
// of rows) alive, reusing them as the view scrolls: cells come from `cellTemplate`, and `bind`
// fills a cell for a data index whenever the cell is given one.
//
//   grid.cellTemplate = Template{"PetItem", buildPetItem};
//   grid.bind = [](SceneObject& cell, int index) { ... };
//   grid.SetCount(pets.size());

#include "engine/core/Engine.h"
#include "engine/ui/ScrollList.h"

#include <functional>
#include <vector>

namespace engine {

class RecyclingGrid : public Component {
public:
    // Sits beside a ScrollList (this one when none is set) and fills its content.
    Ref<ScrollList> scroll;
    Template cellTemplate;
    std::function<void(SceneObject& cell, int index)> bind;
    Vector2 cellSize{200, 200};
    Vector2 spacing{0, 0};
    // 0 fits as many columns as the width allows.
    int columns = 1;
    float paddingTop = 0, paddingBottom = 0, paddingLeft = 0;
    // Rows kept alive beyond each edge of the view.
    int marginRows = 1;

    int count() const { return count_; }
    // Sets the number of data items and rebinds the cells in view.
    void SetCount(int count);
    // Rebinds every cell in view (the data behind them changed).
    void Refresh();
    // Scrolls so that the row of `index` is at the top of the view, as far as the content goes.
    void ScrollTo(int index);
    int columnCount() const;
    // The cell showing `index`, or none when it is not alive.
    SceneObject* CellFor(int index) const;
    // The live cells and their indices, in no particular order.
    struct Cell {
        Ref<SceneObject> object;
        int index = -1;
    };
    const std::vector<Cell>& cells() const { return live_; }
    // Every cell object made so far (live and pooled).
    size_t cellsMade() const { return made_; }
    // Brings the live cells in line with the view now (otherwise done each LateUpdate).
    void UpdateCells(bool rebindAll = false);

    void Awake() override;
    void LateUpdate() override;

private:
    ScrollList* scrollList() const;
    void PlaceCell(SceneObject& cell, int index) const;

    int count_ = 0;
    std::vector<Cell> live_;
    std::vector<Ref<SceneObject>> pool_;
    size_t made_ = 0;
};

} // namespace engine
