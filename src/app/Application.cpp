#include "app/Application.hpp"

#include "app/AbilityKeys.hpp"
#include "app/AdOverlay.hpp"
#include "app/AssetPaths.hpp"
#include "app/Autopilot.hpp"
#include "app/CoinStateFields.hpp"
#include "app/ContentLink.hpp"
#include "app/EnemyStateFields.hpp"
#include "app/MenuStateFields.hpp"
#include "app/RunStateFields.hpp"
#include "app/RunSummary.hpp"
#include "app/ScriptRunner.hpp"
#include "app/StateFields.hpp"
#include "app/StateLine.hpp"
#include "app/TestScene.hpp"
#include "meta/AudioSettings.hpp"
#include "meta/SettingsFile.hpp"
#include "platform/anim/AnimationSystem.hpp"
#include "platform/audio/AudioMixer.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/World.hpp"
#include "platform/input/Input.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/render/Material.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/render/SpriteLibrary.hpp"
#include "platform/sdl/Backend.hpp"
#include "platform/services/DataDirLock.hpp"
#include "platform/services/FileAnalytics.hpp"
#include "platform/services/LocalAdsClient.hpp"
#include "platform/services/Localization.hpp"
#include "platform/services/SqliteProgressStore.hpp"
#include "platform/services/Vibration.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/UiSystem.hpp"

#include <fmt/format.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <deque>
#include <iostream>
#include <random>
#include <sstream>

#ifdef __EMSCRIPTEN__
#include "platform/web/Page.hpp"

#include <emscripten.h>

#include <cstring>
#endif

namespace rw::app {
namespace {

constexpr float kHeadlessDt = 1.0f / 60.0f;

// The signal that asked the run to end, 0 while none has. Set by the handler, read between frames.
volatile std::sig_atomic_t gStopSignal = 0;

// Set while a script is read from standard input: the read retries after a signal, so the
// handler closes the input, and the read ends as at the end of input.
volatile std::sig_atomic_t gCloseInputOnStop = 0;

extern "C" void AskToStop(int signal) {
    gStopSignal = signal;
    if (gCloseInputOnStop) ::close(STDIN_FILENO);  // async-signal-safe
}

// SIGTERM and SIGINT end the run between two frames, so the store and the outbox close as after
// a normal end; the status then says which signal it was (128 + its number), as a shell expects.
// Without SA_RESTART a read of the script from standard input returns at once instead of waiting
// for a line that may never come.
void CatchStopSignals() {
    struct sigaction action {};
    action.sa_handler = &AskToStop;
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGTERM, SIGINT}) {
        struct sigaction previous {};
        // A signal the shell told us to ignore (SIGINT of a background job) stays ignored.
        if (sigaction(signal, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN) continue;
        sigaction(signal, &action, nullptr);
    }
}

int StopStatus() {
    return gStopSignal == 0 ? 0 : 128 + static_cast<int>(gStopSignal);
}
constexpr int kStartFailed = 2;

void Answer([[maybe_unused]] int id, [[maybe_unused]] const std::string& text, [[maybe_unused]] bool ok) {
#ifdef __EMSCRIPTEN__
    web::Answer(id, text, ok);
#endif
}

int Refuse(const std::string& line) {
    std::cerr << "runewake: " << line << std::endl;
    return kStartFailed;
}

AdLoadMode ToLoadMode(AdsMode mode) {
    switch (mode) {
        case AdsMode::Instant:
            return AdLoadMode::Instant;
        case AdsMode::Delayed:
            return AdLoadMode::Delayed;
        case AdsMode::Never:
            return AdLoadMode::Never;
    }
    return AdLoadMode::Instant;
}

std::string KnownScenes(const World& world, const std::vector<std::string>& candidates) {
    std::string known;
    for (const std::string& name : candidates) {
        if (!world.SceneIndexOf(name)) continue;
        known += known.empty() ? name : ", " + name;
    }
    return known.empty() ? "none" : known;
}

// The analytics of a copy that found the data dir in use: the outbox belongs to the other copy.
class UnsentAnalytics final : public AnalyticsClient {
protected:
    void Send(AnalyticsEvent) override {}
};

class Game final : public ScriptActions {
public:
    explicit Game(const Options& options) : _options(options) {}
    // The overlay is a system of the world but dies first (members go in reverse order), so it
    // leaves the frame before the world's last unload.
    ~Game() override {
        if (_overlay) _world.RemoveSystem(*_overlay);
    }

    int Run();
    /// Starts the game; 0, or the exit status when the start failed.
    int Start();
    /// One turn of the loop: what the script asks, input, one frame, drawing. The exit status
    /// once the game ends.
    std::optional<int> Step(bool pump, bool draw);
    bool Headless() const { return _options.headless; }
    /// Where the named object's interface element is now: viewport pixels (top-left origin) as
    /// JSON {"x","y","w","h"}, or "null" when there is none on an active canvas.
    [[maybe_unused]] std::string PlaceOf(std::string_view name) const;
    /// A line of the script language from the page, answered once its frames have run.
    [[maybe_unused]] void Command(int id, std::string line);

    // ScriptActions
    std::optional<std::string> Tap(const std::string& name) override;
    void Joystick(float x, float y) override;
    void Key(const std::string& key) override;
    void PointerUp() override;
    std::optional<std::string> EndAd(bool watched) override;
    bool AdOnScreen() const override { return _ads && _ads->OnScreen().has_value(); }
    void SetAutopilot(bool on) override;
    StateValue State() const override { return _state.Build(_world); }
    std::optional<std::string> Screenshot(const std::string& path) override;
    void SetPref(const std::string& key, std::int32_t value) override { _store->Set(key, value); }
    std::optional<std::int32_t> Pref(const std::string& key) const override { return _store->Find(key); }
    std::optional<std::string> Unlock(const std::string& title) override;

private:
    int Loop();
    void Frame(float dt);
    void Report(std::int64_t frames);
    std::string ProgressLine() const;
    int Finish(int status);
    void AdvanceCommands(float dt);
    void BeginCommand();

    // A command from the page runs like a one-line script beside the main one.
    struct PageCommand {
        int id = 0;
        std::istringstream line;
        std::ostringstream out;
        std::ostringstream errors;
        std::unique_ptr<ScriptRunner> runner;
        ScriptRunner::Run budget;
    };

    const Options& _options;
    // Declared before the world, so the data dir stays ours until the store has closed.
    std::unique_ptr<DataDirLock> _lock;
    World _world;
    StateLine _state;
    RunSummary _runs;
    std::filesystem::path _assets;
    std::unique_ptr<sdl::Backend> _backend;
    std::unique_ptr<ScriptRunner> _script;
    std::unique_ptr<AutopilotBrain> _brain;
    std::unique_ptr<AdOverlay> _overlay;
    ProgressStore* _store = nullptr;
    LocalAdsClient* _ads = nullptr;
    bool _autopilot = false;
    std::vector<std::string> _keysToRelease;
    std::vector<std::string> _keysDown;
    double _gameSeconds = 0;
    double _nextProgress = 0;
    std::int64_t _frameLimit = -1;
    std::int64_t _frames = 0;
    ScriptRunner::Run _budget;  // what the script asked to run before it is asked again
    bool _budgetLeft = false;
    std::chrono::steady_clock::time_point _last = std::chrono::steady_clock::now();
    std::deque<std::pair<int, std::string>> _commands;
    std::unique_ptr<PageCommand> _command;
    std::chrono::steady_clock::time_point _startedAt = std::chrono::steady_clock::now();
};

int Game::Start() {
    log::SetVerbose(_options.verbose);

    // Arguments first: a script with a bad line fails before anything is opened or written.
    if (_options.script) {
        if (*_options.script == "-") {
            gCloseInputOnStop = 1;
            _script = std::make_unique<ScriptRunner>(ScriptSource::FromStream(std::cin), *this, std::cout,
                                                     std::cerr);
        } else {
            auto source = ScriptSource::FromFile(*_options.script);
            if (auto* error = std::get_if<ScriptError>(&source)) {
                if (error->line == 0) return Refuse("--script: " + error->message);
                std::cerr << "script line " << error->line << ": " << error->message << std::endl;
                return 1;
            }
            _script =
                std::make_unique<ScriptRunner>(std::move(std::get<0>(source)), *this, std::cout, std::cerr);
        }
    }

    const std::uint64_t seed = _options.seed.value_or(
        (static_cast<std::uint64_t>(std::random_device{}()) << 32) ^ std::random_device{}());
    _world.GetRandom().Seed(seed);
    log::Infof("seed: {}", seed);

    const auto assets = FindAssets(_options.assetsDir);
    if (assets) {
        _assets = *assets;
        log::Infof("assets: {}", _assets.string());
    } else {
        log::Warn(
            "runewake: no data folder found beside the program; running without sprites and sounds (see "
            "--assets)");
    }

    RenderSystem::Install(_world);
    UiSystem::Install(_world);
    Input::Install(_world);
    AudioSystem::Install(_world);
    AnimationSystem::Install(_world);
    PhysicsWorld::Install(_world);
    Material::RegisterStandard(_world.GetResources());
    SpriteLibrary& sprites = _world.Provide(std::make_shared<SpriteLibrary>());

    try {
        if (!_assets.empty() && std::filesystem::is_directory(_assets / "sprites")) {
            const int count = sprites.LoadDirectory(_assets / "sprites");
            log::Infof("sprites: {} from {}", count, (_assets / "sprites").string());
        }
        sdl::BackendConfig config;
        config.headless = _options.headless;
        config.width = _options.windowWidth;
        config.height = _options.windowHeight;
        config.fullscreen = _options.fullscreen;
        config.assets = _assets;
        _backend = sdl::Backend::Open(config);
        _backend->LoadAssets(_world);
        if (std::error_code missing;
            !_assets.empty() && std::filesystem::exists(_assets / "locale", missing)) {
            Localization& texts = _world.Provide(std::make_shared<Localization>(_assets / "locale"));
            texts.SetLanguage(_options.lang);
        }
        // The scenes give each advertisement place its identifier from here.
        _world.Provide(std::make_shared<AdUnits>(AdUnits::Load(_assets / "config" / "ads.json")));
        RegisterTestScene(_world);
        if (!LinkContent(_world, _assets))
            log::Info("content: none in this build; only the Test scene exists");
    } catch (const std::exception& error) {
        return Refuse(error.what());
    }
    if (UiSystem* ui = UiSystem::Of(_world)) {
        ui->SetScreenSize(
            {static_cast<float>(_options.windowWidth), static_cast<float>(_options.windowHeight)});
    }

    if (!_world.SceneIndexOf(_options.scene)) {
        return Refuse(
            "--scene: unknown scene '" + _options.scene + "' (this build has: " +
            KnownScenes(_world, {"Menu", "Map_1", "Map_2", "Map_3", "Map_4", "Map_5", kTestSceneName}) + ")");
    }
    std::vector<std::string> unlockKeys;
    const bool unlockAll = _options.unlock.size() == 1 && _options.unlock.front() == "all";
    for (const std::string& title : unlockAll ? AbilityTitles(_world) : _options.unlock) {
        const auto key = AbilityKeyOf(_world, title);
        if (!key) return Refuse("--unlock: no ability is titled '" + title + "'");
        unlockKeys.push_back(*key);
    }

    // Every argument is accepted: from here on the data dir may be written.
    std::error_code error;
    std::filesystem::create_directories(_options.dataDir, error);
    if (error)
        return Refuse("--data-dir: cannot create " + _options.dataDir.string() + ": " + error.message());
    log::Infof("data dir: {}", _options.dataDir.string());
    _lock = std::make_unique<DataDirLock>(_options.dataDir);
    // Only a lock another copy holds makes this one a reader; a lock file that cannot be made
    // (a read-only mount) leaves the store to find out for itself what it can write.
    const bool owner = _lock->GetState() != DataDirLock::State::Taken;
    if (!owner) {
        log::Warn("runewake: " + _options.dataDir.string() +
                  " is in use by another copy of the game; this session reads the saved progress and saves "
                  "nothing");
    } else if (!_lock->Held()) {
        log::Infof("data dir: cannot lock {}: {}", _lock->Path().string(), _lock->Problem());
    }
    try {
        const auto access =
            owner ? SqliteProgressStore::Access::ReadWrite : SqliteProgressStore::Access::ReadOnly;
#ifdef __EMSCRIPTEN__
        // The data dir lives in IndexedDB: every change goes on there at once.
        _store = &_world.Provide<ProgressStore>(std::make_shared<web::FlushingProgressStore>(
            std::make_shared<SqliteProgressStore>(_options.dataDir, access)));
#else
        _store =
            &_world.Provide<ProgressStore>(std::make_shared<SqliteProgressStore>(_options.dataDir, access));
#endif
        if (owner) {
            _world.Provide<AnalyticsClient>(std::make_shared<FileAnalytics>(_options.dataDir));
        } else {
            _world.Provide<AnalyticsClient>(std::make_shared<UnsentAnalytics>());
        }
    } catch (const std::exception& failure) {
        return Refuse("--data-dir: " + std::string(failure.what()));
    }
    // The language the settings panel chose last time, unless --lang says otherwise.
    const SettingsFile& settings =
        _world.Provide(std::make_shared<SettingsFile>(_options.dataDir / SettingsFile::kFileName, owner));
    if (Localization* texts = _world.Service<Localization>(); texts && !_options.langGiven) {
        if (const auto remembered = settings.Language()) texts->SetLanguage(*remembered);
    }
    LocalAdsClient::Settings adSettings;
    adSettings.mode = ToLoadMode(_options.ads);
    // Headless frames go as fast as the machine allows; a load timed on them plays the same on any.
    adSettings.loadsOnFrameClock = _options.headless;
    auto ads = std::make_shared<LocalAdsClient>(_world.Reports(), *_world.Service<AdUnits>(), adSettings);
    _ads = ads.get();
    _world.Provide<AdsClient>(ads);
    _world.Provide<LocalAdsClient>(ads);
    _world.Provide(std::make_shared<Vibration>());
    _overlay = std::make_unique<AdOverlay>(*_ads);
    _world.AddSystem(*_overlay);

    AddCoreStateFields(_state, [this] { return _overlay && _overlay->Showing(); });
    AddTestSceneFields(_state);
    AddRunStateFields(_state);
    AddEnemyStateFields(_state);
    AddCoinStateFields(_state);
    AddMenuStateFields(_state);

    // What a start writes (the command line's values, the first scene's seeding: nine values on a
    // first launch's menu) it writes again at every start, so it reaches the disk in one write
    // once the scene is built, before its first frame, instead of one sync per value.
    const ProgressStore::Batch startWrites(*_store);
    for (const auto& [key, value] : _options.prefs) _store->Set(key, value);
    for (const std::string& key : unlockKeys) _store->Set(key, 2);
    // The menu's switches apply themselves when it opens; a run started straight from the
    // command line must not be louder than the player left the game.
    if (AudioMixer* mixer = AudioMixer::Of(_world)) AudioSettings::ApplyStored(*_store, *mixer);

    _brain = MakeAutopilotBrain();
    SetAutopilot(_options.autopilot);

    log::Infof("scene: loading {}", _options.scene);
    _world.LoadSceneNow(_options.scene);
    _frameLimit = _options.seconds ? FramesForSeconds(*_options.seconds) : -1;
    return 0;
}

void Game::SetAutopilot(bool on) {
    if (!on && _autopilot && _brain) _brain->Release(*this);
    _autopilot = on;
    if (on && !_brain)
        log::InfoOnce("autopilot-none", "autopilot: this build has no autopilot brain yet; it stays idle");
}

std::optional<std::string> Game::Tap(const std::string& name) {
    UiSystem* ui = UiSystem::Of(_world);
    if (!ui) return "there is no interface to tap";
    const TapResult result = ui->Tap(name);
    if (result == TapResult::Pressed) return std::nullopt;
    return "cannot tap " + name + ": " + std::string(Describe(result));
}

void Game::Joystick(float x, float y) {
    if (Input* input = Input::Of(_world)) {
        input->SetJoystickOverride(x == 0 && y == 0 ? std::nullopt : std::optional<Vec2>(Vec2(x, y)));
    }
}

void Game::Key(const std::string& key) {
    if (Input* input = Input::Of(_world)) {
        input->KeyDown(key);
        _keysDown.push_back(key);
    }
}

void Game::PointerUp() {
    if (Input* input = Input::Of(_world)) input->ReleasePrimaryPointer();
}

std::optional<std::string> Game::EndAd(bool watched) {
    const bool ended = watched ? _ads->FinishWatching() : _ads->Close();
    if (!ended) return std::string("no advertisement is on screen");
    return std::nullopt;
}

std::optional<std::string> Game::Screenshot(const std::string& path) {
    const std::string problem = _backend->Screenshot(_world, path);
    if (problem.empty()) return std::nullopt;
    return "cannot write the screenshot " + path + ": " + problem;
}

std::optional<std::string> Game::Unlock(const std::string& title) {
    const auto key = AbilityKeyOf(_world, title);
    if (!key) return "no ability is titled '" + title + "'";
    _store->Set(*key, 2);
    return std::nullopt;
}

void Game::Frame(float dt) {
    if (_autopilot && _brain) _brain->Think(_world, *this);
    _ads->Advance(dt);
    _world.Frame(dt);
    // A scripted key press lasts one frame: down in this one, up before the next.
    if (Input* input = Input::Of(_world)) {
        for (const std::string& key : _keysToRelease) input->KeyUp(key);
    }
    _keysToRelease.swap(_keysDown);
    _keysDown.clear();
    _gameSeconds += dt;
}

void Game::Report(std::int64_t frames) {
    const double real = std::chrono::duration<double>(std::chrono::steady_clock::now() - _startedAt).count();
    std::cout << "summary: " << frames << " frames, " << FormatFloat(static_cast<float>(_gameSeconds))
              << " s of game time in " << FormatFloat(static_cast<float>(real)) << " s; " << State().ToJson()
              << std::endl;
    std::cout << _runs.Line(_world.Service<Localization>()) << std::endl;
}

// The groups that tell how a run goes; the whole state line stays one `state` command away.
std::string Game::ProgressLine() const {
    const StateValue full = State();
    StateValue brief;
    for (const std::string_view key : {"scene", "frame", "run", "player", "enemies", "coins"}) {
        if (const StateValue* value = full.Find(key)) brief.Set(key, *value);
    }
    return brief.ToJson();
}

int Game::Finish(int status) {
    if (_options.progressEvery && (status == 0 || StopStatus() != 0)) Report(_frames);
    return status;
}

std::optional<int> Game::Step(bool pump, bool draw) {
    const bool headless = _options.headless;
    if (const int stopped = StopStatus()) return Finish(stopped);
    if (_frameLimit >= 0 && _frames >= _frameLimit) return Finish(0);
    if (_script && !_budgetLeft) {
        _overlay->Sync(_world);
        const ScriptRunner::Status status = _script->Advance(!headless);
        // A signal that broke off the wait for the next line is no end of the script.
        if (const int stopped = StopStatus()) return Finish(stopped);
        if (status == ScriptRunner::Status::Failed) return 1;
        if (status == ScriptRunner::Status::Finished) return Finish(0);
        _budget = _script->NextRun();
        _budgetLeft = true;
    }
    if (!_command && !_commands.empty()) BeginCommand();

    float dt = kHeadlessDt;
    if (pump && !_backend->PumpEvents(_world)) return Finish(0);
    if (!headless) {
        const auto now = std::chrono::steady_clock::now();
        dt = std::chrono::duration<float>(now - _last).count();
        _last = now;
    }
    Frame(dt);
    ++_frames;
    if (_options.progressEvery) _runs.Observe(_world);
    if (draw) {
        _backend->PlayAudio(_world);
        _backend->Draw(_world);
    }

    if (_budgetLeft) {
        if (_budget.bySeconds) {
            _budget.seconds -= dt;
            _budgetLeft = _budget.seconds > 1e-9;
        } else {
            _budgetLeft = --_budget.frames > 0;
        }
    }
    AdvanceCommands(dt);
    if (_options.progressEvery && _gameSeconds + 1e-9 >= _nextProgress + *_options.progressEvery) {
        _nextProgress += *_options.progressEvery;
        std::cout << "progress " << FormatFloat(static_cast<float>(_nextProgress)) << " s: " << ProgressLine()
                  << std::endl;
    }
    return std::nullopt;
}

std::string Game::PlaceOf(std::string_view name) const {
    const UiSystem* ui = UiSystem::Of(_world);
    const GameObject* object = _world.FindByName(name);
    const RectTransform* element = object ? object->GetComponent<RectTransform>() : nullptr;
    const auto placement = ui && element ? ui->Place(*element) : std::nullopt;
    if (!placement) return "null";
    const Rect& r = placement->screenRect;
    return fmt::format(R"({{"x":{},"y":{},"w":{},"h":{}}})", FormatFloat(r.x), FormatFloat(r.y),
                       FormatFloat(r.width), FormatFloat(r.height));
}

void Game::Command(int id, std::string line) {
    _commands.emplace_back(id, std::move(line));
}

void Game::BeginCommand() {
    auto command = std::make_unique<PageCommand>();
    command->id = _commands.front().first;
    command->line.str(std::move(_commands.front().second));
    _commands.pop_front();
    command->runner = std::make_unique<ScriptRunner>(ScriptSource::FromStream(command->line), *this,
                                                     command->out, command->errors);
    _overlay->Sync(_world);
    const ScriptRunner::Status status = command->runner->Advance(!_options.headless);
    command->budget = command->runner->NextRun();
    _command = std::move(command);
    // Commands that need no frames are answered before this frame runs.
    if (status != ScriptRunner::Status::Running ||
        (_command->budget.frames <= 0 && _command->budget.seconds <= 0)) {
        AdvanceCommands(0);
    }
}

void Game::AdvanceCommands(float dt) {
    if (!_command) return;
    ScriptRunner::Run& budget = _command->budget;
    if (budget.bySeconds) {
        budget.seconds -= dt;
        if (budget.seconds > 1e-9) return;
    } else if (dt > 0 && --budget.frames > 0) {
        return;
    }
    const std::string errors = _command->errors.str();
    if (errors.empty()) {
        Answer(_command->id, _command->out.str(), true);
    } else {
        Answer(_command->id, errors, false);
    }
    _command.reset();
}

int Game::Loop() {
    while (true) {
        if (const auto status = Step(!_options.headless, !_options.headless)) return *status;
    }
}

int Game::Run() {
    CatchStopSignals();
    if (const int status = Start(); status != 0) return status;
    return Loop();
}

}  // namespace

#ifdef __EMSCRIPTEN__
namespace {

// The page's game: it lives as long as the page, since the browser calls back into it after
// main has returned.
Game* gPageGame = nullptr;

// Steps of fixed length (--headless) run as fast as a frame's share of time allows, then the
// picture is drawn once; otherwise one step of real time per animation frame.
constexpr double kFixedStepBudgetMs = 12;

bool PageFrame() {
    std::optional<int> status;
    if (gPageGame->Headless()) {
        // As on the desktop, a headless game takes no input from the window (a tab losing focus
        // must not pause a scripted run).
        const double start = emscripten_get_now();
        do {
            status = gPageGame->Step(false, false);
        } while (!status && emscripten_get_now() - start < kFixedStepBudgetMs);
        if (!status) status = gPageGame->Step(false, true);
    } else {
        status = gPageGame->Step(true, true);
    }
    if (!status) return true;
    web::ReportExit(*status);
    return false;
}

}  // namespace

int RunApplication(const Options& options) {
    static const Options kept = options;
    gPageGame = new Game(kept);
    if (const int status = gPageGame->Start(); status != 0) {
        web::ReportExit(status);
        return status;
    }
    web::RunEachAnimationFrame([](double) { return PageFrame(); });
    return 0;
}

}  // namespace rw::app

// The place of a named interface element for tools that touch the canvas; the text is the
// caller's to free.
extern "C" EMSCRIPTEN_KEEPALIVE char* runewake_place(const char* name) {
    const std::string place = rw::app::gPageGame ? rw::app::gPageGame->PlaceOf(name) : "null";
    return strdup(place.c_str());
}

extern "C" EMSCRIPTEN_KEEPALIVE void runewake_command(int id, const char* line) {
    if (!rw::app::gPageGame) {
        rw::web::Answer(id, "the game is not running", false);
        return;
    }
    rw::app::gPageGame->Command(id, line);
}

namespace rw::app {
#else
int RunApplication(const Options& options) {
    Game game(options);
    return game.Run();
}
#endif

}  // namespace rw::app
