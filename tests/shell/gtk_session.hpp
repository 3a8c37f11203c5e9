// What the tests that show windows share: a throw-away home for the toolkit and the web view,
// GTK on a private X server, and running the main loop until something holds.
#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "xvfb.hpp"

typedef struct _WebKitWebView WebKitWebView;
typedef struct _GtkWidget GtkWidget;

namespace test_procs {
class Child;
}

namespace testing_x {

// Points HOME, the XDG folders and XDG_RUNTIME_DIR into a fresh folder <tmp>/<name>-<pid>.
std::filesystem::path use_private_home(const std::string& name);

// Starts `server` and opens GTK on it (DISPLAY, GDK_BACKEND=x11); false with the reason else.
bool open_gtk_display(Xvfb& server, std::string* why);

// Runs the main loop until `done` holds; false when the tests' event ceiling passed first.
bool run_until(const std::function<bool()>& done);

// Lets the toolkit and the window manager handle what the server sent: a few passes of the loop
// spread over `ms` milliseconds.
void settle(int ms = 60);

// Starts openbox on the open display and waits until it manages the screen; null with the reason
// in `why` else.
test_procs::Child* start_window_manager(std::string* why);

// Shows a small window at (10, 10), 150 by 90, that offers `uris` to a drag started on it with the
// first button, as a file manager does; unmapped and not yet shown when it returns null.
GtkWidget* show_drag_source(const std::vector<std::string>& uris);

// Waits until the pointer is over `source` (its window or a child of it), so that a press sent
// next starts the drag there; false when the ceiling passed first.
bool pointer_over(GtkWidget* source);

// Waits until the drag started on `source` is over a window that took it and said which action it
// would do. A release before that answer came ends the drag with no drop (the toolkit cancels a
// drag nobody has accepted yet), so a test releases the button only once this holds; false when no
// drag started or the ceiling passed first.
bool drag_accepted(GtkWidget* source);

// Runs the body of an async function in the page; its result as JSON text ("error: ..." when it
// throws).
std::string js(WebKitWebView* view, const std::string& body);

}  // namespace testing_x
