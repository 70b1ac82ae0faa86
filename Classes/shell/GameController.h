// The one owner of the scene the game lives in: the screen table, the backdrop, the navigation bar,
// the black fader that hides a screen swap, the back button and the stack of open modal dialogs.
// Every change of screen goes through setState, every modal dialog through pushDialog and popDialog.
#pragma once

#include <string>
#include <vector>

namespace lx {
class ColorLayer;
class Node;
class Scene;
class Sprite;
class TouchListener;
} // namespace lx

class Dialog;
class NavigationBar;
class Screen;
class Spell;
struct RoundDef;

// The top-level screens; the values index the screen table and are fixed.
enum State {
    kState_MainMenu = 0,
    kState_Game = 1,
    kState_Map = 2,
    kState_Spellbook = 3,
    kState_Arena = 4,
    kState_Options = 5,
    // Only as an argument of getScreen: the screen of the current state. Never stored.
    kState_Current = 6,
};

constexpr int kStateCount = 6;

// Z-orders of the scene's children; a higher one draws on top and is asked about touches first.
constexpr int kZ_Screen = 0;
constexpr int kZ_BackButton = 51;
constexpr int kZ_Fader = 100;
constexpr int kZ_NavigationBar = 101;
constexpr int kZ_Dialog = 200;

// The screen fade: 0.2 s to black, the swap, 0.2 s back. Dialogs fade in and out in 0.1 s.
constexpr double kScreenFadeSeconds = 0.2;
constexpr double kDialogFadeSeconds = 0.1;

class GameController {
  public:
    // Builds the controller and what the first frame shows (the map, the backdrop, the bar, the back
    // button and the fader); the other screens follow once that frame is on screen, or as soon as one
    // of them is asked for. False (with a diagnostic) when the map could not be built.
    static bool init(lx::Scene* scene);
    // Null before init.
    static GameController* get();
    // Tears the controller and its screens down (tests rebuild it between cases).
    static void destroy();

    void setState(State state);
    State getState() const { return state; }
    // kState_Current gives the screen of the current state; null for a screen that could not be built.
    // Asking for a screen the first frame did not show builds the rest at once.
    Screen* getScreen(State state);
    // The screens the first frame does not show, in table order, once. False (with a diagnostic for
    // each) when one could not be built; the controller then stays usable with that screen missing.
    bool buildLaterScreens();
    // Whether a state's screen exists now, without building it.
    bool isBuilt(State state) const;
    // The dump name of a state's screen ("map", "game", "spellbook", "arena", "main_menu", "options").
    static const char* stateName(State state);

    void showBar(bool show);
    void showButton(bool show);
    NavigationBar* getNavigationBar() const { return navigationBar; }

    void pushDialog(Dialog* dialog);
    // Closes the newest dialog; does nothing when none is open.
    void popDialog();
    // The open dialogs, newest last (the ones fading out after popDialog are no longer listed).
    const std::vector<Dialog*>& getDialogs() const { return dialogs; }

    void startRound(RoundDef* def);
    // Selects the battle and resumes the saved arena run (or starts a new one when it is empty).
    void startArena(std::string arenaState);
    void showSpellInfoDialog(Spell* spell);
    void showPreLevelDialog(RoundDef* def);
    void showOptionsDialog();

    lx::Scene* getScene() const { return scene; }
    // True while a screen fade or a dialog fade is running (the runner's settle waits for it).
    bool isFading() const;

  private:
    explicit GameController(lx::Scene* scene);
    ~GameController();
    static Screen* buildScreen(State state);
    void buildBackButton();
    void swapScreens(Screen* oldScreen, Screen* newScreen, State newState);
    void registerAutomation();

    NavigationBar* navigationBar = nullptr;
    lx::Scene* scene = nullptr;
    lx::Sprite* backButton = nullptr;
    lx::ColorLayer* fader = nullptr;
    State state = kState_Map;
    std::vector<Dialog*> dialogs;
    lx::TouchListener* backButtonListener = nullptr;
    bool laterScreensBuilt = false;
    bool laterScreensAllBuilt = false;
};
