// How the window's web view renders: the cheaper path when the machine draws in software (no
// GPU, or a software GL driver such as llvmpipe), the web view's own choice otherwise.
#pragma once
#include <optional>
#include <string>
#include <string_view>

typedef struct _WebKitSettings WebKitSettings;

namespace shell {

// What start-up found out about the display's GL.
struct RenderProbe {
  bool gl_context = false;         // a GL context could be made and made current on the display
  std::string gl_renderer;         // its GL_RENDERER string ("" when there is none)
  bool always_software = false;    // LIBGL_ALWAYS_SOFTWARE asks for the software driver
  std::optional<std::string> cpu_rendering_env;  // WEBKIT_SKIA_ENABLE_CPU_RENDERING as the player set it
};

struct RenderPath {
  bool software = false;        // the window renders in software
  bool cpu_painting = false;    // the web process paints its layers on the CPU (the GL driver would too, slower)
  bool damage_tracking = false; // frames composite only the areas that changed
};

// True for the renderer strings of the software GL drivers ("llvmpipe", "softpipe", "Software
// Rasterizer", Mesa's "swrast"), case-insensitive.
bool is_software_renderer(std::string_view renderer);

// The rendering path for what was probed: a GPU keeps the web view's defaults; software rendering
// (a software renderer, LIBGL_ALWAYS_SOFTWARE, or no GL at all) paints on the CPU and composites
// only the damaged areas. A player's own WEBKIT_SKIA_ENABLE_CPU_RENDERING is left as it is.
RenderPath choose_render_path(const RenderProbe& probe);

// Probes the default display's GL through a hidden toolkit window (GTK initialised).
RenderProbe probe_rendering();

// Applies the process-wide part of `path`: the environment the web process starts with. Call
// before the first web view is made.
void apply_process_render_path(const RenderPath& path);
// Applies the per-view part of `path` to a web view's settings.
void apply_view_render_path(WebKitSettings* settings, const RenderPath& path);

// The web view feature that composites only damaged areas, by its identifier.
inline constexpr const char* kDamageFeature = "UseDamagingInformationForCompositing";
inline constexpr const char* kCpuRenderingEnv = "WEBKIT_SKIA_ENABLE_CPU_RENDERING";

}  // namespace shell
