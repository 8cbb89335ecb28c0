// The base of the Win32 view's secondary windows (large view, Ride Analysis, track check): a
// top-level window of the program's secondary window class, owned by the main window, that opens
// centred over it inside the work area of its screen. The base makes the window, hands its
// messages to the derived window and forgets the window when it is destroyed.
#pragma once

#include <windows.h>

#include <atomic>
#include <functional>
#include <string>

namespace railkit::win32 {

class SecondaryWindow {
  public:
    SecondaryWindow(const SecondaryWindow&) = delete;
    SecondaryWindow& operator=(const SecondaryWindow&) = delete;

    // The window, or null before it is made and after it is destroyed.
    HWND Handle() const { return window_; }

  protected:
    explicit SecondaryWindow(HWND owner) : owner_(owner) {}
    // Destroys the window; its last messages no longer reach the derived window.
    virtual ~SecondaryWindow();

    // Makes the window of class className (registered as the program's secondary window class
    // with this base's window procedure) with title, style and an outer size of width x height,
    // centred over the owner and kept inside the work area of the owner's screen. False when it
    // could not be made.
    bool Create(const wchar_t* className, const std::wstring& title, DWORD style, int width,
                int height);
    // Makes a child control of the window: class kind (L"BUTTON", L"STATIC", L"LISTBOX") with
    // text, style besides WS_CHILD | WS_VISIBLE, extended style exStyle and command id, in the
    // dialog font. Its place is set by the window's layout.
    HWND AddChild(const wchar_t* kind, const std::wstring& text, DWORD style, int id,
                  DWORD exStyle = 0);
    // Shows the window and brings it to the front.
    void ShowInFront();
    // Posts message to the window from any thread; nothing once the window is destroyed.
    void PostFromAnyThread(UINT message) const;
    // A function that posts message to the window from any thread: the ready callback of an
    // analysis that runs on a thread of its own.
    std::function<void()> Poster(UINT message) {
        return [this, message] { PostFromAnyThread(message); };
    }
    // One message of the window; what it does not take goes to DefWindowProcW.
    virtual LRESULT HandleMessage(UINT message, WPARAM w, LPARAM l) = 0;

    HWND owner_;
    HWND window_ = nullptr;

  private:
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM w, LPARAM l);

    // Where PostFromAnyThread posts (null: nowhere). Being the base's, it outlives the derived
    // window's members, whose threads may post until they are joined.
    std::atomic<HWND> post_{nullptr};
};

}  // namespace railkit::win32
