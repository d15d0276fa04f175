#pragma once
// The catalogue of placeholder assets: every file a 2D program loads, with
// what each sprite frame and board image shows. It is data, so that adding
// the files of a new screen or room means adding rows here, not code.
#include <string>
#include <vector>

namespace mkassets {

enum class AssetType { Sprite, Image, Sound };

// How a sprite frame is drawn. The look decides the style; the label is the
// text on it.
enum class Look {
    Panel,           // a flat panel with an edge and an optional caption
    ButtonNormal,    // button at rest
    ButtonHover,     // button under the pointer
    ButtonPressed,   // button held down
    ButtonDisabled,  // button that cannot be used
    Mark,            // a highlighted state mark (a chosen tab, a switch state)
    Check,           // a small tick
    Badge,           // a level badge with its number
    Digit,           // a number plate
    Icon,            // a round icon with a symbol
    Slice,           // one of the nine slices of a frame; variant = slice 0..8
    ArrowUp,         // scroll arrow; variant = 0 normal, 1 hover, 2 pressed
    ArrowDown,
    Thumb,           // scroll thumb; variant as for arrows
    Tooltip,         // a pale hint box
    Lock,            // a padlock
    FaceSlot,        // an empty seat frame
    AvatarPart,      // a body part; variant = AvatarPartKind
    Form,            // a panel with regions (popup forms, window backgrounds)
    Card,            // a playing card; variant = suit * 13 + rank, 52 the back
    Outline,         // a hollow frame around an area; variant = thickness
    FlowerCard,      // a Go-Stop card; variant = code, see flower_card_painting.h
};

enum AvatarPartKind { PartFace, PartHair, PartClothes, PartPants, PartAccessory, PartSmallFace, PartSmallHair };

// How a region of a board or form is drawn.
enum class RegionStyle {
    Area,     // outlined and tinted, caption in its top-left corner
    Button,   // the rest look of a button whose other looks are sprite frames
    Field,    // a white input field
    Track,    // a scroll-bar track
    Header,   // caption text only
    Title,    // large caption text only
    Well,     // black, as a screen fills an area it redraws alone
    Pane,     // light paper under a text pane, so the screens' dark and red text colours read
};

// Rectangles are inclusive on all sides, as the screens give them.
struct Region {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    std::string label;  // UTF-8
    RegionStyle style = RegionStyle::Area;
};

struct FrameSpec {
    int width = 0;
    int height = 0;
    int hotX = 0;
    int hotY = 0;
    Look look = Look::Panel;
    std::string label;       // UTF-8
    unsigned colour = 0;     // base colour 0xRRGGBB
    int variant = 0;         // look-specific (slice index, arrow state, part kind)
    std::vector<Region> regions;  // Form only, in frame coordinates
    int transparentTop = 0;  // rows at the top left uncovered (Form only)
};

struct Asset {
    AssetType type = AssetType::Sprite;
    // Relative to the program folder, '/'-separated, with the case the
    // program spells it (e.g. "Sprite/channel.spr", "../VelkorCharacter/mShirts.spr").
    std::string path;
    // Sprite
    std::vector<FrameSpec> frames;
    // Image
    int width = 0;
    int height = 0;
    std::vector<Region> regions;
    std::string title;   // Image: caption drawn on the board
    unsigned colour = 0; // Image: background colour 0xRRGGBB
    // Sound
    int toneHz = 0;
    int toneMs = 0;
};

// Start-up resources, the login, channel and waiting-room screens and the
// three secondary windows, as the program folder holds them.
std::vector<Asset> frameworkAssets();

// Where a client's waiting room and game lobby window put what their
// boards show under the widgets: the room cells, the scroll bars, the chat
// field and the layout button. The poker client's by default.
struct LobbyBoardLook {
    int columns = 2;
    int cellX0 = 15;
    int cellStepX = 257;
    int cellWidth = 253;
    int roomScrollLeft = 524;
    int chatScrollLeft = 512;
    Region chatField{16, 549, 501, 561, {}};
    Region layoutButton{513, 548, 526, 561, {}};
};
// The regions of such a board, normal or wide, of the waiting room or of the
// game lobby window.
std::vector<Region> lobbyRegions(const LobbyBoardLook& look, bool wide, bool gameLobbyWindow);
// The login screen's board with the game's title.
Asset loginBoard(const std::string& gameTitle);

// The avatar part files of the shared character folder.
std::vector<Asset> avatarAssets();

// The poker client's card table: cards, table sprites, board and sounds.
std::vector<Asset> pokerRoomAssets();

// The Go-Stop client's own sets: its room, its waiting room and game lobby.
std::vector<Asset> gostopRoomAssets();
// The Go-Stop client's waiting room and room list sprites, login board and
// lobby boards.
std::vector<Asset> goStopScreenAssets();
// The same of the two puzzle clients, each with its game's boards.
std::vector<Asset> beadfallScreenAssets();
std::vector<Asset> hexaScreenAssets();

// The puzzle clients' room: board, game sprite (221 frames for the marble
// client, 209 for the column client) and sounds.
std::vector<Asset> beadfallRoomAssets();
std::vector<Asset> hexaRoomAssets();

// The 2D programs whose folders mkassets fills, each with its own room sets.
std::vector<std::string> programNames();

// Everything the folder of the named 2D program needs: the framework's
// files, that program's own sets and the avatar parts. Throws
// std::invalid_argument for a name programNames() does not list.
std::vector<Asset> programAssets(const std::string& program);

// Numbers of the avatar part files that are generated (file number = code / 100).
constexpr int avatarFileNumbers = 12;
constexpr int avatarAccessoryNumbers = 5;
constexpr int avatarVariants = 3;   // face and hair variants per file
constexpr int avatarClothesCodes = 10;

// Sound format of every generated sound.
constexpr int soundSampleRate = 22050;

// Geometry of the popup sprite, which the popup layout reads from its frames.
struct PopupGeometry {
    static constexpr int sliceW = 16;   // W0 = W1 = W2
    static constexpr int cornerH = 16;  // H0 = H6
    static constexpr int rowH = 20;     // H3
    static constexpr int buttonW = 80;
    static constexpr int buttonH = 22;
    static constexpr int iconSize = 24;
    static constexpr int screenW = 788;
    static constexpr int screenH = 572;
};

// Top-left corner, on the screen, of a picture of w x h shown on a centred
// popup page of the given size, laid out as the popup lays pictures out.
struct Point {
    int x = 0;
    int y = 0;
};
Point popupPictureOrigin(int columns, int rows, bool withButtons, int w, int h);

} // namespace mkassets
