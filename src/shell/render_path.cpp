/*
 * Decides how web views render by asking the display for its GL driver, then applies the decision
 * in two places. The probe's result feeds a pure choice, whose flags go first into the process
 * environment and later into each view's settings. The environment part has to come before the
 * first view, because the web process copies the environment when it starts.
 */
#include "shell/render_path.hpp"

#include <epoxy/gl.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

namespace shell {

namespace {

bool contains_folded(std::string_view text, std::string_view word) {
  auto it = std::search(text.begin(), text.end(), word.begin(), word.end(), [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
  });
  return it != text.end();
}

}  // namespace

bool is_software_renderer(std::string_view renderer) {
  for (std::string_view word : {"llvmpipe", "softpipe", "software rasterizer", "swrast"})
    if (contains_folded(renderer, word)) return true;
  return false;
}

RenderPath choose_render_path(const RenderProbe& probe) {
  RenderPath path;
  path.software = probe.always_software || !probe.gl_context || is_software_renderer(probe.gl_renderer);
  if (!path.software) return path;
  // Any value already in the environment, even an empty one, switches this off; damage tracking
  // stays on regardless.
  path.cpu_painting = !probe.cpu_rendering_env.has_value();
  path.damage_tracking = true;
  return path;
}

RenderProbe probe_rendering() {
  RenderProbe probe;
  // Read as Mesa reads it: "0", "false", "no" and an empty value leave the driver's choice.
  if (const char* soft = std::getenv("LIBGL_ALWAYS_SOFTWARE")) {
    std::string_view v = soft;
    // Equal length plus containment means equality without case: "FALSE" matches "false", while
    // "false1" does not.
    auto is = [&](std::string_view word) { return v.size() == word.size() && contains_folded(v, word); };
    probe.always_software = !v.empty() && !is("0") && !is("false") && !is("no");
  }
  if (const char* cpu = std::getenv(kCpuRenderingEnv)) probe.cpu_rendering_env = cpu;

  // A GL context needs a realised window of the display; this one is never shown.
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  // Realising creates the GdkWindow without mapping it to the screen.
  gtk_widget_realize(window);
  GdkWindow* gdk_window = gtk_widget_get_window(window);
  GError* error = nullptr;
  GdkGLContext* context = gdk_window ? gdk_window_create_gl_context(gdk_window, &error) : nullptr;
  // The short circuit keeps a failed creation from passing an already set error on to the second
  // call.
  if (context && gdk_gl_context_realize(context, &error)) {
    gdk_gl_context_make_current(context);
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    probe.gl_context = renderer != nullptr;
    // Copied while the context is still current, since the string belongs to GL.
    if (renderer) probe.gl_renderer = renderer;
    gdk_gl_context_clear_current();
  }
  if (error) g_error_free(error);
  if (context) g_object_unref(context);
  gtk_widget_destroy(window);
  return probe;
}

void apply_process_render_path(const RenderPath& path) {
  // The web process inherits this environment when the first view starts it.
  if (path.cpu_painting) ::setenv(kCpuRenderingEnv, "1", 0);
}

void apply_view_render_path(WebKitSettings* settings, const RenderPath& path) {
  if (!path.damage_tracking) return;
  WebKitFeatureList* features = webkit_settings_get_all_features();
  for (gsize i = 0, n = webkit_feature_list_get_length(features); i < n; ++i) {
    // The list owns the feature; a WebKit without this identifier leaves the settings unchanged.
    WebKitFeature* feature = webkit_feature_list_get(features, i);
    const char* id = webkit_feature_get_identifier(feature);
    if (id && std::strcmp(id, kDamageFeature) == 0) webkit_settings_set_feature_enabled(settings, feature, TRUE);
  }
  webkit_feature_list_unref(features);
}

}  // namespace shell
