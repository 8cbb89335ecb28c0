// The check window on Windows: the lines of the session's last check in a list box; a click on
// a line shows its place in the large view.
#pragma once

#include <windows.h>

#include <functional>

#include "app/document_export.h"

namespace railkit::win32 {

inline constexpr const wchar_t* kCheckClass = L"RailkitCheck";

class CheckWindow {
  public:
    // showPlace is called with the point of a line the user clicks.
    CheckWindow(std::function<void(const Vector3&)> showPlace, HWND owner);
    ~CheckWindow();
    CheckWindow(const CheckWindow&) = delete;
    CheckWindow& operator=(const CheckWindow&) = delete;

    // Shows list (making the window the first time) and brings it to the front.
    void Show(const app::CheckList& list);
    // Acts as a click on line row does.
    void Activate(int row);

    HWND Handle() const { return window_; }
    HWND List() const { return list_; }
    HWND Summary() const { return summary_; }

  private:
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM w, LPARAM l);
    LRESULT Handle(UINT message, WPARAM w, LPARAM l);
    void Layout();

    std::function<void(const Vector3&)> showPlace_;
    HWND owner_;
    HWND window_ = nullptr;
    HWND summary_ = nullptr;
    HWND list_ = nullptr;
    app::CheckList lines_;
};

}  // namespace railkit::win32
