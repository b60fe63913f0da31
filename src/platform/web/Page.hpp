// Page: the browser build's ties to the page around the canvas (page.js): the animation-frame
// loop, the data folder kept in IndexedDB, the answers to window.runewake.command and the end
// of the game. Only the browser build compiles this folder.
#pragma once

#include "platform/services/ProgressStore.hpp"

#include <functional>
#include <memory>
#include <string>

namespace rw::web {

/// Calls `frame` with the page's clock (ms) at every animation frame until it returns false.
/// The browser gives no frames to a hidden tab.
void RunEachAnimationFrame(std::function<bool(double)> frame);

/// Starts writing the data folder's changes to IndexedDB and returns at once; calls made while a
/// write is under way are folded into one more write after it.
void FlushStorage();

/// Hands the page the answer to its command `id`: the printed text, or the error when !ok.
void Answer(int id, const std::string& text, bool ok);

/// Tells the page that the game ended with exit status `status`.
void ReportExit(int status);

/// A progress store whose every change is sent on to IndexedDB as soon as it is made, so closing
/// the tab right after loses nothing that was shown.
class FlushingProgressStore final : public ProgressStore {
public:
    explicit FlushingProgressStore(std::shared_ptr<ProgressStore> store) : _store(std::move(store)) {}

    void Set(std::string_view key, std::int32_t value) override {
        _store->Set(key, value);
        FlushStorage();
    }
    void Erase(std::string_view key) override {
        _store->Erase(key);
        FlushStorage();
    }
    std::optional<std::int32_t> Find(std::string_view key) const override { return _store->Find(key); }

private:
    std::shared_ptr<ProgressStore> _store;
};

}  // namespace rw::web
