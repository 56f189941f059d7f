// Resource ids of the application: dialog templates, controls, icons, the
// system-menu entry and its string.
#pragma once

// Dialog templates.
constexpr unsigned IDD_ABOUTBOX = 100;
constexpr unsigned IDD_DALK_DIALOG = 102;
constexpr unsigned IDD_DATA_DIALOG = 105;

// String table.
constexpr unsigned IDS_ABOUTBOX = 101;  // "&About Dalk..."

// Icons (":/icons/<id>.png", optionally ":/icons/<id>_16.png").
constexpr unsigned IDR_MAINFRAME = 128;    // the application
constexpr unsigned IDI_OPEN_BOOK = 131;    // file viewer button
constexpr unsigned IDI_OPEN_FOLDER = 132;  // browse button
constexpr unsigned IDI_LINE_CHART = 136;   // plot button
constexpr unsigned IDI_LETTER_I = 141;     // data settings button

// The system-menu command of the about box: its low four bits are zero and
// it lies below 0xF000, as system commands must.
constexpr unsigned IDM_ABOUTBOX = 0x0010;
constexpr unsigned IDM_DIRECTIONS = 0x0020;  // "Directions and Map..." of the system menu
constexpr unsigned IDM_KRIGING = 0x0030;     // "Kriging Map..." of the system menu
static_assert((IDM_ABOUTBOX & 0xFFF0) == IDM_ABOUTBOX && IDM_ABOUTBOX < 0xF000);

// The command the main window posts itself to open the point file named
// on the command line once it shows.
constexpr int ID_OPEN_START_FILE = 0x8001;

// Main window (template 102).
constexpr int IDC_INPUT_FILE = 1000;
constexpr int IDC_BROWSE = 1001;
constexpr int IDC_SEMI_INTERVAL = 1002;
constexpr int IDC_BAND_WIDTH = 1003;
constexpr int IDC_MAX_DISTANCE = 1004;
constexpr int IDC_GO = 1005;
constexpr int IDC_EXIT = 1006;
constexpr int IDC_VIEW_FILE = 1007;
constexpr int IDC_PLOT = 1008;
constexpr int IDC_DATA_SETTINGS = 1009;
constexpr int IDC_STEPS = 1010;

// Data settings dialog (template 105).
constexpr int IDC_OK_BUTTON = 3;  // its OK button; not IDOK, so Enter runs OnOkButton
constexpr int IDC_X_COL = 1023;
constexpr int IDC_Y_COL = 1024;
constexpr int IDC_PROPERTIES = 1025;
constexpr int IDC_RADIO_XY = 1028;
constexpr int IDC_RADIO_LONLAT = 1029;
constexpr int IDC_Y_COL_LABEL = 1033;
constexpr int IDC_X_COL_LABEL = 1034;
constexpr int IDC_FILE_TITLE = 1038;
constexpr int IDC_X_MIN = 1039;
constexpr int IDC_X_MAX = 1040;
constexpr int IDC_Y_MIN = 1041;
constexpr int IDC_Y_MAX = 1042;
constexpr int IDC_POINTS = 1043;
constexpr int IDC_COLUMNS = 1044;
constexpr int IDC_NOT_DEGREES = 1045;  // data settings: the coordinates cannot be degrees
// Data settings of a table read from a GIS layer, and notes of a load.
constexpr int IDC_LAYER_LABEL = 1046;
constexpr int IDC_LAYER_NAME = 1047;
constexpr int IDC_CRS_LABEL = 1048;
constexpr int IDC_CRS_NAME = 1049;
constexpr int IDC_LOAD_NOTES = 1050;
