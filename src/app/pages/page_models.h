// The page models of the tool pages. Each takes its rows from its page's table by name.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "app/page_model.h"
#include "install/file_association.h"
#include "install/organizer/environment_organizer.h"
#include "track/track_record.h"

namespace railkit::app {

// Page 1: the overview report in txtOverview, rebuilt by every refresh.
class OverviewModel : public PageModel {
  public:
    explicit OverviewModel(PageContext& context);
    void Refresh() override;

  private:
    int text_;
};

// Page 2: thirteen category boxes and Select All, UnSelect All, Remove Selected Data.
class RemoveModel : public PageModel {
  public:
    static constexpr int kBoxCount = 13;
    explicit RemoveModel(PageContext& context);
    void Press(int row) override;
    void Change(int row, int value) override;

  private:
    void BoxClicked();
    std::array<int, kBoxCount> boxes_{};
    std::array<int, 3> buttons_{};
};

// Pages 3, 4 and 5: a bar for the amount, the label that echoes it and the supports box.
class AmountModel : public PageModel {
  public:
    using LabelRule = std::function<std::string(int, const common::NumberSeparators&)>;
    AmountModel(PageContext& context, int page, const char* bar, const char* label,
                const char* supports, LabelRule rule);
    void Change(int row, int value) override;

  protected:
    int Bar() const { return bar_; }
    int Supports() const { return supports_; }

  private:
    int bar_;
    int label_;
    int supports_;
    LabelRule rule_;
};

class MoveModel : public AmountModel {
  public:
    explicit MoveModel(PageContext& context);
    void Press(int row) override;

  private:
    std::array<int, 6> buttons_{};
};

class ScaleModel : public AmountModel {
  public:
    explicit ScaleModel(PageContext& context);
    void Press(int row) override;

  private:
    int button_;
};

class RotateModel : public AmountModel {
  public:
    explicit RotateModel(PageContext& context);
    void Press(int row) override;

  private:
    int button_;
};

// Page 6: two mirror buttons and the supports box.
class MirrorModel : public PageModel {
  public:
    explicit MirrorModel(PageContext& context);
    void Press(int row) override;

  private:
    std::array<int, 2> buttons_;
    int supports_;
};

// Page 7: toggle, set or clear every segment's tunnel flag.
class TunnelModel : public PageModel {
  public:
    explicit TunnelModel(PageContext& context);
    void Press(int row) override;
};

// Page 8: "Make Shuttle", enabled exactly when the track is not a circuit.
class ShuttleModel : public PageModel {
  public:
    explicit ShuttleModel(PageContext& context);
    void Press(int row) override;
    void Refresh() override;

  private:
    int button_;
};

// Pages 9 and 14: one button that runs one track tool.
class OneButtonModel : public PageModel {
  public:
    using Action = void (*)(track::TrackRecord&);
    OneButtonModel(PageContext& context, int page, const char* button, Action action);
    void Press(int row) override;

  private:
    int button_;
    Action action_;
};

// Page 15: the object list, the new name, the box and Rename (also Enter in the text box).
class RenamerModel : public PageModel {
  public:
    explicit RenamerModel(PageContext& context);
    void Press(int row) override;
    void Change(int row, int value) override;
    void Enter(int row) override;
    // Rebuilds the list (one entry per object) and selects the first entry; with no objects the
    // list, the text box, the box and the button are disabled.
    void Refresh() override;

  private:
    void ObjectSelected(int index);
    void Rename();
    int list_, current_, name_, button_, allOfSameName_;
};

// Page 10: Reverse.
class ElementReverseModel : public PageModel {
  public:
    explicit ElementReverseModel(PageContext& context);
    void Press(int row) override;

  private:
    int button_;
};

// Page 11: the angle bar and one button per axis.
class ElementRotateModel : public PageModel {
  public:
    explicit ElementRotateModel(PageContext& context);
    void Press(int row) override;
    void Change(int row, int value) override;

  private:
    int bar_, label_;
    std::array<int, 3> buttons_{};
};

// Page 12: the two counts, the button and the progress bar; the run processes pending events
// after each environment, with the button disabled.
class OrganizerModel : public PageModel {
  public:
    explicit OrganizerModel(PageContext& context);
    // Scans the installation's environments and shows the counts (not while a run is going).
    void Prepare() override;
    void Press(int row) override;
    bool Busy() const override { return state_.Running; }

  private:
    install::EnvironmentState state_;
    int total_, unorganized_, button_, progress_;
};

// Page 13: the double-click, right-click and icon choices, Browse and the button that writes the
// association to the registry.
class AssociationModel : public PageModel {
  public:
    explicit AssociationModel(PageContext& context);
    void Prepare() override;
    void Press(int row) override;
    void Change(int row, int value) override;
    void Edit(int row, const std::string& text) override;

  private:
    // Shows the association page's states in the controls.
    void ShowPage();
    void Browse();
    void SetAssociation();

    install::AssociationPage page_ = install::DefaultAssociationPage();
    install::AssociationState state_;
    std::array<int, install::kDoubleClickCount> doubleClick_{};
    std::array<int, install::kRightClickCount> rightClick_{};
    std::array<int, install::kIconChoiceCount> icon_{};
    int ownIcon_, browse_, preview_, button_, done_;
    std::string ownIconFile_;  // native path of the own icon chosen by Browse, for the preview
};

}  // namespace railkit::app
