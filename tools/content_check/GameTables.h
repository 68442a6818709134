#pragma once
// What the game asks of its data, written once: the ids it looks up, the
// screens it opens and how, the controls it finds by name and which codes
// each of its listeners takes. The checker and the content tests read these.

#include <string>

namespace GameTables
{

// The ids the game looks its images up by, in list order; 0 x 0 = any size.
struct ImageUse
{
    const char* id;
    int width;
    int height;
};

inline constexpr ImageUse IMAGES[] = {
    {"BRIK", 512, 512}, {"MENU", 800, 600}, {"TUTO", 800, 600}, {"AWRD", 800, 700},
    {"GAME", 800, 676}, {"MAPS", 800, 900}, {"ENDS", 800, 600}, {"FNRM", 0, 0},
    {"FSML", 0, 0},     {"FNUM", 0, 0},     {"FCMB", 0, 0},
};

// The sound pools in list order, with the number of voices each needs.
struct SoundUse
{
    const char* id;
    int poolSize;
};

inline constexpr SoundUse SOUNDS[] = {{"MNCL", 3}, {"MNOV", 3}, {"MTCH", 6}, {"NOMV", 2},
                                      {"WINL", 1}, {"FWST", 4}, {"FWEX", 6}};

inline constexpr const char* IMAGE_LIST = "data\\bitmap.rsc";
inline constexpr const char* SOUND_LIST = "data\\sounds.rsc";
inline constexpr const char* TEXT_LIST = "data\\texts_en.rsc";

// The loading screen counts one step per image and sound line.
inline constexpr int LOADING_STEPS = 18;

// The four font slots, in slot order.
inline constexpr const char* FONTS[] = {"data\\fnt\\fontnrml.fnt", "data\\fnt\\fontsmll.fnt",
                                        "data\\fnt\\fontnumbers.fnt", "data\\fnt\\fontcombos.fnt"};

// The two music loops and how long they were rendered.
struct Music
{
    const char* file;
    int seconds;
};

inline constexpr Music MUSIC[] = {{"data\\menu.ogg", 60}, {"data\\music.ogg", 90}};

// Every particle template in the game's load order, with how its spawner
// uses it: a continuous effect keeps emitting until it is stopped, which is
// when a path's end is told to its listener; a burst throws all its
// particles at once.
struct ParticleUse
{
    const char* file;
    const char* id;
    bool continuous;
};

inline constexpr ParticleUse PARTICLES[] = {
    {"shine", "SHIN", false},     {"combo2", "CMB2", false},    {"combo3", "CMB3", false},
    {"combo4", "CMB4", false},    {"combo5", "CMB5", false},    {"combomaxi", "CMBX", false},
    {"shinesmap", "SHNM", true},  {"boardtoreq", "BDRQ", true}, {"flash", "FLSH", false},
    {"shinereq", "RQDN", false},  {"shineaward", "AWRD", true}, {"fwstart", "FWST", true},
    {"fwexplode", "FWEX", false},
};

inline std::string ParticlePath(const char* file)
{
    return std::string("data\\prt\\") + file + ".prt";
}

// The block of 'BRIK' kept for particle sprites; right and bottom exclusive.
inline constexpr int SPRITES_LEFT = 144;
inline constexpr int SPRITES_RIGHT = 288;
inline constexpr int SPRITES_TOP = 0;
inline constexpr int SPRITES_BOTTOM = 190;

// How a text is shown decides how long it may be.
enum TextUse
{
    BUTTON_TEXT, // a button's label
    LINE_TEXT,   // one drawn line: a title, a page or map line, a piece of one
    WRAPPED_TEXT // word-wrapped into a box, or sent as an address
};

struct UsedText
{
    const char* id;
    TextUse use;
};

// Every text the game and the interface files look up.
inline constexpr UsedText USED_TEXTS[] = {
    {"MBYE", BUTTON_TEXT},  {"MBNO", BUTTON_TEXT},  {"MBOK", BUTTON_TEXT},  {"MBCA", BUTTON_TEXT},
    {"BADV", BUTTON_TEXT},  {"BQCK", BUTTON_TEXT},  {"BUNE", BUTTON_TEXT},  {"BAWD", BUTTON_TEXT},
    {"BUSR", BUTTON_TEXT},  {"BFIN", BUTTON_TEXT},  {"BOPT", BUTTON_TEXT},  {"BQIT", BUTTON_TEXT},
    {"BHLP", BUTTON_TEXT},  {"BMEN", BUTTON_TEXT},  {"BACK", BUTTON_TEXT},  {"BPLY", BUTTON_TEXT},
    {"MMNU", BUTTON_TEXT},  {"AGAI", BUTTON_TEXT},  {"GOMA", BUTTON_TEXT},  {"HISC", BUTTON_TEXT},
    {"SLCT", BUTTON_TEXT},  {"NEWU", BUTTON_TEXT},  {"MBCC", BUTTON_TEXT},  {"MBCN", BUTTON_TEXT},
    {"URSA", LINE_TEXT},    {"MGAS", LINE_TEXT},    {"MIVN", LINE_TEXT},    {"MDPC", LINE_TEXT},
    {"TQTM", LINE_TEXT},    {"TCTI", LINE_TEXT},    {"GAOV", LINE_TEXT},    {"HLPM", LINE_TEXT},
    {"TFRS", LINE_TEXT},    {"TAWR", LINE_TEXT},    {"TD3A", LINE_TEXT},    {"T3AU", LINE_TEXT},
    {"CFUP", LINE_TEXT},    {"TEND", LINE_TEXT},    {"SMSC", LINE_TEXT},    {"SMTB", LINE_TEXT},
    {"SBST", LINE_TEXT},    {"SHSC", LINE_TEXT},    {"MGIF", LINE_TEXT},    {"MGF2", LINE_TEXT},
    {"MNOS", LINE_TEXT},    {"MNS2", LINE_TEXT},    {"MNAY", LINE_TEXT},    {"MCTS", LINE_TEXT},
    {"MBST", LINE_TEXT},    {"MDBL", LINE_TEXT},    {"AT31", LINE_TEXT},    {"AT32", LINE_TEXT},
    {"AT41", LINE_TEXT},    {"AT42", LINE_TEXT},    {"AT51", LINE_TEXT},    {"AT52", LINE_TEXT},
    {"ATC1", LINE_TEXT},    {"ATC2", LINE_TEXT},    {"ATD1", LINE_TEXT},    {"ATD2", LINE_TEXT},
    {"ATA1", LINE_TEXT},    {"ATA2", LINE_TEXT},    {"ATH1", LINE_TEXT},    {"ATH2", LINE_TEXT},
    {"AWGT", LINE_TEXT},    {"AWR1", LINE_TEXT},    {"AWR2", LINE_TEXT},    {"AWR3", LINE_TEXT},
    {"AWR4", LINE_TEXT},    {"AWR5", LINE_TEXT},    {"AWR6", LINE_TEXT},    {"AWN1", LINE_TEXT},
    {"AWNS", LINE_TEXT},    {"URST", WRAPPED_TEXT}, {"TGAS", WRAPPED_TEXT}, {"TIVN", WRAPPED_TEXT},
    {"TDPC", WRAPPED_TEXT}, {"GMAD", WRAPPED_TEXT}, {"GMQG", WRAPPED_TEXT}, {"GMUE", WRAPPED_TEXT},
    {"GMAW", WRAPPED_TEXT}, {"MQTM", WRAPPED_TEXT}, {"MQT2", WRAPPED_TEXT}, {"MCTI", WRAPPED_TEXT},
    {"EQGM", WRAPPED_TEXT}, {"GOMO", WRAPPED_TEXT}, {"GOTI", WRAPPED_TEXT}, {"TUT0", WRAPPED_TEXT},
    {"TUTC", WRAPPED_TEXT}, {"TUTT", WRAPPED_TEXT}, {"SPT0", WRAPPED_TEXT}, {"SPT1", WRAPPED_TEXT},
    {"SPT2", WRAPPED_TEXT}, {"SPT3", WRAPPED_TEXT}, {"SPT4", WRAPPED_TEXT}, {"SPT5", WRAPPED_TEXT},
    {"CPLW", WRAPPED_TEXT}, {"CCTS", WRAPPED_TEXT}, {"CSSU", WRAPPED_TEXT}, {"CUSE", WRAPPED_TEXT},
    {"URLS", WRAPPED_TEXT}, {"MFRS", WRAPPED_TEXT}, {"MHLP", WRAPPED_TEXT}, {"MPND", WRAPPED_TEXT},
    {"MAWR", WRAPPED_TEXT}, {"MD3A", WRAPPED_TEXT}, {"M3AU", WRAPPED_TEXT}, {"URLV", WRAPPED_TEXT},
    {"MEND", WRAPPED_TEXT},
};

// Whoever takes a screen's codes; a code nobody handles goes round between
// the main menu and the game for ever.
enum Owner
{
    NOBODY,
    MAIN_MENU,
    GAME,
    PLAY_SCREEN,
    CITY_MAP,
    TUTORIAL_TIPS,
    OPTIONS_DIALOG
};

struct OwnerCodes
{
    Owner owner;
    const char* codes;
};

inline constexpr OwnerCodes HANDLED_CODES[] = {
    {MAIN_MENU, "adventure quickgame unending yesneverplayed noneverplayed trav chus changeuser endsequence "
                "createprofileok select1 select2 select3 delete1 delete2 delete3 yesdpc nodpc"},
    {GAME, "goga gomm goma awrd quit options resu"},
    {PLAY_SCREEN,
     "eolcont yeseolqg noeolqg gameover agai hssubmit bftt bfaw tuto higo hisc hsclose menu atgm "
     "quityes quitno awardok cancelconnect okconnect"},
    {CITY_MAP, "play help"},
    {TUTORIAL_TIPS, "closetut"},
    {OPTIONS_DIALOG,
     "fs 3d yesra nora oknr okua music sfx okoptions canceloptions optionscheck cancelconnect hint "
     "okconnect"},
};

// True when the owner's listener takes the code.
bool Handles(Owner owner, const std::string& code);

// How a dialog is opened: its owners in the order they pass codes on, and
// where it is centred (-1 = the screen's centre).
struct ScreenFile
{
    const char* name;
    Owner owner;
    Owner passesTo;
    int centreX;
    int centreY;
};

inline constexpr ScreenFile DIALOGS[] = {
    {"chuser.dlg", MAIN_MENU, GAME, -1, -1},
    {"profile.dlg", MAIN_MENU, GAME, -1, -1},
    {"eol.dlg", PLAY_SCREEN, GAME, -1, -1},
    {"pause.dlg", PLAY_SCREEN, GAME, -1, -1},
    {"hiscores.dlg", PLAY_SCREEN, GAME, -1, -1},
    {"award.dlg", PLAY_SCREEN, GAME, -1, -1},
    {"tutorial.dlg", TUTORIAL_TIPS, NOBODY, 128, 128},
    {"tutorial_big.dlg", TUTORIAL_TIPS, NOBODY, -1, -1},
    {"options.dlg", OPTIONS_DIALOG, NOBODY, -1, -1},
};

// How an interface file is opened: its owners in the order they pass codes
// on, and the picture it shows behind.
struct InterfaceFile
{
    const char* name;
    Owner owner;
    Owner passesTo;
    const char* background;
};

inline constexpr InterfaceFile INTERFACES[] = {
    {"mainmenu.itf", MAIN_MENU, GAME, "MENU"},   {"game.itf", PLAY_SCREEN, GAME, "GAME"},
    {"tutorial.itf", PLAY_SCREEN, GAME, "TUTO"}, {"awards.itf", GAME, NOBODY, "AWRD"},
    {"map.itf", CITY_MAP, GAME, "MAPS"},         {"end.itf", GAME, NOBODY, "ENDS"},
};

inline std::string ScreenPath(const char* name)
{
    return std::string("data\\itf\\") + name;
}

// The dialog or interface of that name; null when there is none.
const ScreenFile* DialogNamed(const std::string& name);
const InterfaceFile* InterfaceNamed(const std::string& name);

enum ControlKind
{
    BUTTON,
    CHECK_BOX,
    EDIT_FIELD
};

// The controls the game finds by name; an interface file's buttons with the
// text id of their label.
struct NamedControl
{
    const char* file;
    ControlKind kind;
    const char* name;
    const char* label;
};

inline constexpr NamedControl NAMED_CONTROLS[] = {
    {"mainmenu.itf", BUTTON, "adventure", "BADV"},
    {"mainmenu.itf", BUTTON, "quickgame", "BQCK"},
    {"mainmenu.itf", BUTTON, "unending", "BUNE"},
    {"mainmenu.itf", BUTTON, "awrd", "BAWD"},
    {"mainmenu.itf", BUTTON, "chus", "BUSR"},
    {"mainmenu.itf", BUTTON, "endsequence", "BFIN"},
    {"mainmenu.itf", BUTTON, "options", "BOPT"},
    {"mainmenu.itf", BUTTON, "quit", "BQIT"},
    {"game.itf", BUTTON, "tuto", "BHLP"},
    {"game.itf", BUTTON, "menu", "BMEN"},
    {"tutorial.itf", BUTTON, "bftt", "BACK"},
    {"awards.itf", BUTTON, "gomm", "MMNU"},
    {"map.itf", BUTTON, "play", "BPLY"},
    {"map.itf", BUTTON, "help", "BHLP"},
    {"map.itf", BUTTON, "gomm", "MMNU"},
    {"end.itf", BUTTON, "gomm", "MMNU"},
    {"end.itf", BUTTON, "quit", "BQIT"},
    {"chuser.dlg", BUTTON, "select1", nullptr},
    {"chuser.dlg", BUTTON, "select2", nullptr},
    {"chuser.dlg", BUTTON, "select3", nullptr},
    {"chuser.dlg", BUTTON, "delete1", nullptr},
    {"chuser.dlg", BUTTON, "delete2", nullptr},
    {"chuser.dlg", BUTTON, "delete3", nullptr},
    {"chuser.dlg", BUTTON, "resu", nullptr},
    {"profile.dlg", EDIT_FIELD, "name", nullptr},
    {"profile.dlg", BUTTON, "createprofileok", nullptr},
    {"eol.dlg", BUTTON, "eolcont", nullptr},
    {"pause.dlg", BUTTON, "options", nullptr},
    {"pause.dlg", BUTTON, "resu", nullptr},
    {"pause.dlg", BUTTON, "atgm", nullptr},
    {"pause.dlg", BUTTON, "agai", nullptr},
    {"hiscores.dlg", BUTTON, "hssubmit", nullptr},
    {"hiscores.dlg", BUTTON, "hsclose", nullptr},
    {"award.dlg", BUTTON, "awardok", nullptr},
    {"tutorial_big.dlg", BUTTON, "closetut", nullptr},
    {"options.dlg", CHECK_BOX, "fs", nullptr},
    {"options.dlg", CHECK_BOX, "3d", nullptr},
    {"options.dlg", CHECK_BOX, "sfx", nullptr},
    {"options.dlg", CHECK_BOX, "music", nullptr},
    {"options.dlg", CHECK_BOX, "hint", nullptr},
    {"options.dlg", BUTTON, "okoptions", nullptr},
    {"options.dlg", BUTTON, "canceloptions", nullptr},
    {"options.dlg", BUTTON, "optionscheck", nullptr},
};

// Buttons the game widens after loading.
struct WidenedButton
{
    const char* file;
    const char* name;
    int width;
};

inline constexpr WidenedButton WIDENED_BUTTONS[] = {
    {"pause.dlg", "options", 200}, {"pause.dlg", "resu", 200},        {"pause.dlg", "atgm", 200},
    {"pause.dlg", "agai", 200},    {"hiscores.dlg", "hssubmit", 350},
};

} // namespace GameTables
