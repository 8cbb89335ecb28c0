// The check window on Windows: the lines of the session's last check in a list box; a click on
// a line shows its place in the large view.
#pragma once

#include <windows.h>

#include <functional>

#include "app/document_export.h"
#include "win32/secondary_window.h"

namespace railkit::win32 {

inline constexpr const wchar_t* kCheckClass = L"RailkitCheck";

class CheckWindow : public SecondaryWindow {
  public:
    // showPlace is called with the point of a line the user clicks.
    CheckWindow(std::function<void(const Vector3&)> showPlace, HWND owner);

    // Shows list (making the window the first time, inside the work area of the owner's screen)
    // and brings it to the front.
    void Show(const app::CheckList& list);
    // Acts as a click on line row does.
    void Activate(int row);

    HWND List() const { return list_; }
    HWND Summary() const { return summary_; }

  private:
    LRESULT HandleMessage(UINT message, WPARAM w, LPARAM l) override;
    void Layout();

    std::function<void(const Vector3&)> showPlace_;
    HWND summary_ = nullptr;
    HWND list_ = nullptr;
    app::CheckList lines_;
};

}  // namespace railkit::win32
