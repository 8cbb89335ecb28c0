#include "app/pages/element_reverse_page.h"

#include "app/feedback.h"
#include "app/page_rows.h"
#include "tools/element/reverse_element.h"

namespace railkit::app {
namespace {

using namespace rows;

Rows BuildRows() {
    return {Below(Button("btnEReverse", -1, "Reverse", {8, kBelowPreviews, 97, 23}))};
}

class ElementReverseModel : public PageModel {
  public:
    ElementReverseModel(PageContext& context, int page, std::span<const ControlRow> rows)
        : PageModel(context, page, rows), button_(Row("btnEReverse")) {}

    void Press(int row) override {
        if (row != button_) return;
        tools::ReverseElement(Context().MutableDoc().Element);
        ElementChanged();
    }

    std::string ActionName(const ControlRow&) const override { return kActionReverse; }

    // The element's nodes and its end node.
    std::string Feedback(const ControlRow&, const RecordSnapshot&) const override {
        const element::ElementRecord& element = Doc().Element;
        return ReverseFeedback(UsedCount(element.ElemNodeCount, element.ElemNodes.size()) +
                               (element.ElemNodeCount >= 0 ? 1 : 0));
    }

  private:
    int button_;
};

std::unique_ptr<PageModel> MakeModel(PageContext& context, int page,
                                     std::span<const ControlRow> rows) {
    return std::make_unique<ElementReverseModel>(context, page, rows);
}

}  // namespace

const PageParts kElementReversePage{&BuildRows, &MakeModel};

std::string ReverseFeedback(std::int64_t nodes) {
    return "Element reversed: " + Counted(nodes, "node", "nodes") + ".";
}

}  // namespace railkit::app
