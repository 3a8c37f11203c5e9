#include "gtk_session.hpp"

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "child.hpp"
#include "support/wait.hpp"

// Xlib's macros last, after every header that uses the same words.
#include <gdk/gdkx.h>
#undef Status

namespace fs = std::filesystem;

namespace testing_x {

fs::path use_private_home(const std::string& name) {
  fs::path home = fs::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
  std::error_code ec;
  fs::remove_all(home, ec);
  fs::create_directories(home / "run");
  fs::permissions(home / "run", fs::perms::owner_all);
  ::setenv("HOME", home.c_str(), 1);
  ::setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
  ::setenv("XDG_CACHE_HOME", (home / "cache").c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
  ::setenv("XDG_RUNTIME_DIR", (home / "run").c_str(), 1);
  ::unsetenv("WAYLAND_DISPLAY");
  return home;
}

bool open_gtk_display(Xvfb& server, std::string* why) {
  if (!server.start(why)) return false;
  ::setenv("DISPLAY", server.display().c_str(), 1);
  ::setenv("GDK_BACKEND", "x11", 1);
  if (gtk_init_check(nullptr, nullptr)) return true;
  *why = "GTK could not open the display";
  return false;
}

bool run_until(const std::function<bool()>& done) {
  auto deadline = std::chrono::steady_clock::now() + support::kEventCeiling;
  guint tick = g_timeout_add(10, [](gpointer) -> gboolean { return G_SOURCE_CONTINUE; }, nullptr);
  bool ok = true;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) {
      ok = false;
      break;
    }
    g_main_context_iteration(nullptr, TRUE);
  }
  g_source_remove(tick);
  return ok;
}

void settle(int ms) {
  bool over = false;
  g_timeout_add(ms, [](gpointer p) -> gboolean {
    *static_cast<bool*>(p) = true;
    return G_SOURCE_REMOVE;
  }, &over);
  run_until([&] { return over; });
}

// The window manager's configuration for the tests: one binding (a move with Alt held on the
// frame), so openbox takes none of its built-in defaults. Those include click to focus and raise
// on the client area, for which openbox holds a synchronous grab on every client window and must
// hand each press back to the window; on a busy machine it now and then keeps a press and its
// release for itself, so the window never sees them (the X server's raw events show them taken).
// The tests drive the pointer themselves and need every press to reach the window they aim at;
// what they exercise of the window manager (moving, maximising, placing, focusing new windows)
// needs no binding.
constexpr const char* kWindowManagerConfig = R"(<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <mouse>
    <context name="Frame">
      <mousebind button="A-Left" action="Drag"><action name="Move"/></mousebind>
    </context>
  </mouse>
</openbox_config>
)";

test_procs::Child* start_window_manager(std::string* why) {
  const char* config_home = std::getenv("XDG_CONFIG_HOME");
  fs::path config = fs::path(config_home ? config_home : fs::temp_directory_path().c_str()) /
                    ("ostrel-openbox-" + std::to_string(::getpid()) + ".xml");
  {
    std::error_code ec;
    fs::create_directories(config.parent_path(), ec);
    std::ofstream out(config, std::ios::binary | std::ios::trunc);
    out << kWindowManagerConfig;
    if (!out) {
      *why = "could not write the window manager's configuration to " + config.string();
      return nullptr;
    }
  }
  auto* wm = new test_procs::Child(test_procs::Spawn{{"openbox", "--sm-disable", "--config-file", config.string()}});
  if (!wm->started()) {
    *why = "openbox did not start (is the openbox package installed?)";
    return nullptr;
  }
  GdkScreen* screen = gdk_screen_get_default();
  bool managed = run_until([&] {
    settle(50);
    return std::string(gdk_x11_screen_get_window_manager_name(screen)) != "unknown";
  });
  if (!managed) *why = "the window manager did not take the screen";
  return wm;
}

std::string js(WebKitWebView* view, const std::string& body) {
  struct State {
    bool done = false;
    std::string result;
  } state;
  webkit_web_view_call_async_javascript_function(
      view, body.c_str(), static_cast<gssize>(body.size()), nullptr, nullptr, nullptr, nullptr,
      [](GObject* source, GAsyncResult* res, gpointer data) {
        auto* s = static_cast<State*>(data);
        GError* error = nullptr;
        JSCValue* value = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(source), res, &error);
        if (!value) {
          s->result = std::string("error: ") + (error ? error->message : "?");
          if (error) g_error_free(error);
        } else {
          char* json = jsc_value_is_undefined(value) ? nullptr : jsc_value_to_json(value, 0);
          s->result = json ? json : "undefined";
          g_free(json);
          g_object_unref(value);
        }
        s->done = true;
      },
      &state);
  EXPECT_TRUE(run_until([&] { return state.done; })) << body;
  return state.result;
}

GtkWidget* show_drag_source(const std::vector<std::string>& uris) {
  GtkWidget* source = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(source), 150, 90);
  gtk_window_move(GTK_WINDOW(source), 10, 10);
  GtkWidget* box = gtk_event_box_new();
  gtk_container_add(GTK_CONTAINER(source), box);
  GtkTargetList* targets = gtk_target_list_new(nullptr, 0);
  gtk_target_list_add_uri_targets(targets, 0);
  gtk_drag_source_set(box, GDK_BUTTON1_MASK, nullptr, 0, GDK_ACTION_COPY);
  gtk_drag_source_set_target_list(box, targets);
  gtk_target_list_unref(targets);
  // The offered URIs live as long as the window.
  auto** offered = g_new0(gchar*, uris.size() + 1);
  for (std::size_t i = 0; i < uris.size(); ++i) offered[i] = g_strdup(uris[i].c_str());
  g_object_set_data_full(G_OBJECT(box), "offered-uris", offered, reinterpret_cast<GDestroyNotify>(g_strfreev));
  g_signal_connect(box, "drag-data-get",
                   G_CALLBACK(+[](GtkWidget* widget, GdkDragContext*, GtkSelectionData* data, guint, guint, gpointer) {
                     auto** list = static_cast<gchar**>(g_object_get_data(G_OBJECT(widget), "offered-uris"));
                     gtk_selection_data_set_uris(data, list);
                   }),
                   nullptr);
  // The drag that starts on the box, kept on the window for drag_accepted.
  g_signal_connect(box, "drag-begin", G_CALLBACK(+[](GtkWidget* widget, GdkDragContext* context, gpointer) {
                     g_object_set_data_full(G_OBJECT(gtk_widget_get_toplevel(widget)), "drag-context",
                                            g_object_ref(context), g_object_unref);
                   }),
                   nullptr);
  g_signal_connect(box, "drag-end", G_CALLBACK(+[](GtkWidget* widget, GdkDragContext*, gpointer) {
                     g_object_set_data(G_OBJECT(gtk_widget_get_toplevel(widget)), "drag-context", nullptr);
                   }),
                   nullptr);
  gtk_widget_show_all(source);
  if (!run_until([&] { return gtk_widget_get_mapped(source); })) return nullptr;
  return source;
}

bool pointer_over(GtkWidget* source) {
  GdkWindow* own = gtk_widget_get_window(source);
  GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_display_get_default()));
  return run_until([&] {
    for (GdkWindow* at = gdk_device_get_window_at_position(pointer, nullptr, nullptr); at; at = gdk_window_get_parent(at))
      if (at == own) return true;
    return false;
  });
}

bool drag_accepted(GtkWidget* source) {
  return run_until([&] {
    auto* context = static_cast<GdkDragContext*>(g_object_get_data(G_OBJECT(source), "drag-context"));
    return context && gdk_drag_context_get_selected_action(context) != 0;
  });
}

}  // namespace testing_x
