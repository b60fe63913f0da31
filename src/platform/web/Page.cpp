/*
 * Forwards calls to optional hooks on the JS Module object, doing nothing where a hook is not set,
 * and runs the frame loop on a heap copy of the callback.
 */
#include "platform/web/Page.hpp"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <utility>

// clang-format off
EM_JS(void, rw_page_flush, (), {
    if (Module.rwFlush) Module.rwFlush();
});

EM_JS(void, rw_page_answer, (int id, const char* text, int ok), {
    if (Module.rwAnswer) Module.rwAnswer(id, UTF8ToString(text), ok !== 0);
});

EM_JS(void, rw_page_exit, (int status), {
    if (Module.rwExit) Module.rwExit(status);
});
// clang-format on

namespace rw::web {
namespace {

EM_BOOL OnAnimationFrame(double now, void* data) {
    auto* frame = static_cast<std::function<bool(double)>*>(data);
    if ((*frame)(now)) return EM_TRUE;
    // Returning EM_FALSE ends the loop, so no later frame can reach the freed callback.
    delete frame;
    return EM_FALSE;
}

}  // namespace

void RunEachAnimationFrame(std::function<bool(double)> frame) {
    emscripten_request_animation_frame_loop(&OnAnimationFrame,
                                            new std::function<bool(double)>(std::move(frame)));
}

void FlushStorage() {
    rw_page_flush();
}

void Answer(int id, const std::string& text, bool ok) {
    rw_page_answer(id, text.c_str(), ok ? 1 : 0);
}

void ReportExit(int status) {
    // Started before the exit hook, which may run while the write is still under way.
    FlushStorage();
    rw_page_exit(status);
}

}  // namespace rw::web
