// The action description document: one fixed XML text, assembled at compile time from small
// macros so that the repeated element shapes are written once. Nothing in the plugin reads it;
// start-up copies it into the module heap for velPlg_GetPluginActionXML.
#include "plugin/ActionDocument.h"

// The document is laid out by hand, one element shape or entry a line.
// clang-format off
// Element shapes. Every element starts on its own line, lines end in CR LF, no indentation.
#define NL "\r\n"
#define TAB "\t"
#define OPEN(tag) "<" tag ">" NL
#define CLOSE(tag) "</" tag ">" NL
#define LEAF(tag, text) "<" tag ">" text "</" tag ">" NL
#define BOLD(word) "&lt;b&gt;" word "&lt;/b&gt;"
#define QUOTED(text) "\"" text "\""

#define ARG(name, description, type, defaultValue, required, easyDefault, dataType, constraints)  \
    OPEN("Arg") LEAF("Name", name) LEAF("Description", description) LEAF("Type", type)           \
    LEAF("Default", defaultValue) LEAF("Required", required)                                      \
    OPEN("EasyMode") LEAF("Default", easyDefault) LEAF("DataType", dataType)                      \
    LEAF("Constraints", constraints) CLOSE("EasyMode") CLOSE("Arg")
#define OBJECT_ARG \
    ARG("Object", "The name of the host object.", "string", "", "1", QUOTED("ListBox1"), "string", "none")
#define MAIN_ACTION(name, description, returnType, arguments)                                    \
    OPEN("Action") LEAF("Name", name) LEAF("Description", description)                           \
    LEAF("ReturnValueType", returnType) OPEN("Arguments") OBJECT_ARG arguments CLOSE("Arguments") \
    CLOSE("Action")

#define CONST(name, value, description) \
    OPEN("Const") LEAF("Name", name) LEAF("Value", value) LEAF("Description", description) CLOSE("Const")
#define EMPTY_CONST CONST("", "", "")
#define NOTE_ARG(note) OPEN("Arg") LEAF("Note", note) CLOSE("Arg")
#define CONST_ARG(note, constants) OPEN("Arg") LEAF("Note", note) constants CLOSE("Arg")
#define EMPTY_ARG NOTE_ARG("")
#define EXTENDED_ACTION(returnDescription, example, arguments)                                  \
    OPEN("Action") LEAF("ReturnValueDescription", returnDescription) LEAF("Example", example) \
    LEAF("Note", "") arguments CLOSE("Action")

#define FLAG_KEYS                                                                                \
    "BorderLess,AlwaysShowSelection,MultiSelect,GridLines,HeaderDragDrop,FullRowSelect,NoFiles," \
    "NoFolders,NoParentFolder,NoDirectoryChange,NoDriveRequester,NoSort,NoMyDocuments,AutoSort,ReportChanges,"
#define PATTERN_NOTE "can include one or multiple patterns, like \"*.lua;*.txt\". "

namespace {
constexpr char document[] =
    OPEN("ActionTemplates")

    MAIN_ACTION("Tovelgrid.Create", "Creates a Tovelgrid object.", "boolean",
        ARG("Path", "The initial displayed directory.", "string", QUOTED(""), "0", QUOTED(""), "string", "none")
        ARG("Pattern", "Include one or multiple patterns, like \"*.lua;*.txt\". ", "string", QUOTED("*.*"), "0",
            QUOTED("*.*"), "string", "none")
        ARG("Flags", "Flags can be a combination of the following values: ", "table", "nil", "0", "nil", "combo",
            FLAG_KEYS))
    MAIN_ACTION("Tovelgrid.GetPath", "Gets the current displayed directory.", "string", )
    MAIN_ACTION("Tovelgrid.SetPath", "Sets the current displayed directory.", "",
        ARG("Path", "The path to the folder to diaplay.", "string", "", "1",
            QUOTED("_SourceFolder..") "\\\\Stagehall\\\\Docs\\\\" QUOTED(""), "string", "none"))
    MAIN_ACTION("Tovelgrid.GetSelectedItem", "Gets the name of the currently select file or folder.", "string", )
    MAIN_ACTION("Tovelgrid.GetSelectedItemType", "Gets the type of the currently select file or folder.", "string", )
    MAIN_ACTION("Tovelgrid.SetPattern", "Sets the current file pattern.", "",
        ARG("Pattern", "The file pattern (\"*.lua;*.txt\").", "string", "", "1", QUOTED("*.*"), "string", "none"))
    MAIN_ACTION("Tovelgrid.SetDisplay", "Changes the display mode of the Tovelgrid.", "",
        ARG("Mode", "The mode to set.", "number", "", "1", "Tovelgrid_Report", "combo",
            "Tovelgrid_LargeIcon,Tovelgrid_SmallIcon,Tovelgrid_List,Tovelgrid_Report,"))
    MAIN_ACTION("Tovelgrid.SetCallback", "Sets the objects callback function.", "",
        ARG("Function", "The name of the callback function.", "string", "", "1", QUOTED("MyCallback"), "string",
            "none"))
    MAIN_ACTION("Tovelgrid.SetDropFiles", "Enable or disable drop files.", "",
        ARG("State", "True to enable drop files.", "boolean", "", "1", "true", "boolean", "none"))
    MAIN_ACTION("Tovelgrid.GetSelectedItemTable", "Gets a table of the selected items.", "table", )

    OPEN("Extended")

    // Create
    EXTENDED_ACTION("True if the object was created, flase if any error.",
        "-- Create a file list in ListBox1 that starts with the drives" NL
        "tblFlags = {AutoSort = true, MultiSelect = true, FullRowSelect = true};" NL
        "if Tovelgrid.Create(\"ListBox1\", nil, nil, tblFlags) then" NL
        TAB "-- accept files dropped from the shell and report events to MyCallback" NL
        TAB "Tovelgrid.SetDropFiles(\"ListBox1\", true);" NL
        TAB "Tovelgrid.SetCallback(\"ListBox1\", \"MyCallback\");" NL
        "else" NL
        TAB "-- tell the user what went wrong" NL
        TAB "nError = Application.GetLastError();" NL
        TAB "if nError ~= 0 then" NL
        TAB TAB "Dialog.Message(\"Error\", _tblErrorMessages[nError], MB_OK, MB_ICONEXCLAMATION);" NL
        TAB "end" NL
        "end",
        NOTE_ARG("The host object " BOLD("MUST") " be an Ovrin ListBox.")
        NOTE_ARG("The path must end with a lua backslash '\\\\'. Including no path will display the root "
                 "containing the drives.")
        NOTE_ARG("Including no pattern defaults to '*.*'.")
        CONST_ARG("",
            CONST("BorderLess", "Boolean", "Create object without borders.")
            CONST("AlwaysShowSelection", "Boolean", "The selection is visible, even when the object is not activated.")
            CONST("MultiSelect", "Boolean", "Enable multiple selection of items in the object.")
            CONST("GridLines", "Boolean", "Display separator lines between rows And columns.")
            CONST("HeaderDragDrop", "Boolean", "In report view, the headers can be changed by Drag'n'Drop.")
            CONST("FullRowSelect", "Boolean", "The selection covers the full row instead of the first column.")
            CONST("NoFiles", "Boolean", "No files will be displayed.")
            CONST("NoFolders", "Boolean", "No folders will be displayed.")
            CONST("NoParentFolder", "Boolean", "There will be no [..] link To the parent folder.")
            CONST("NoDirectoryChange", "Boolean", "The directory cannot be changed by the user.")
            CONST("NoDriveRequester", "Boolean", "There will be no 'please insert disk into drive X' displayed.")
            CONST("NoSort", "Boolean", "The user cannot sort the content by clicking on a column header.")
            CONST("NoMyDocuments", "Boolean", "The 'My Documents' Folder will Not be displayed.")
            CONST("AutoSort", "Boolean", "The content will be sorted automatically by name.")
            CONST("ReportChanges", "Boolean",
                  "The callback also gets OnSelectionChanged (the selected path, or \"\") and OnFolderChanged "
                  "(the new folder), e.g. {ReportChanges = true}.")
            EMPTY_CONST))

    // GetPath
    EXTENDED_ACTION("The path of the current folder/drive, or a blank string (\"\") if no current folder.",
        "-- Show the folder that ListBox1 displays" NL
        "sPath = Tovelgrid.GetPath(\"ListBox1\");" NL
        "if sPath ~= \"\" then" NL
        TAB "Dialog.Message(\"Tovelgrid\", \"Current Path: \" .. sPath);" NL
        "end",
        EMPTY_ARG
        NOTE_ARG("The directory must end with a '\\'. Including no directory will display the root containing "
                 "the drives.")
        NOTE_ARG("Including no pattern defaults to '*.*'.")
        EMPTY_ARG)

    // SetPath
    EXTENDED_ACTION("",
        "-- Display the Docs folder of the project" NL
        "Tovelgrid.SetPath(\"ListBox1\", _SourceFolder .. \"\\\\Stagehall\\\\Docs\\\\\");",
        EMPTY_ARG
        NOTE_ARG("The path must end with a lua backslash '\\\\'")
        EMPTY_ARG)

    // GetSelectedItem
    EXTENDED_ACTION("The name of the current selected file/folder, or a blank string (\"\") if no selection.",
        "-- Show the selected file or folder" NL
        "sItem = Tovelgrid.GetSelectedItem(\"ListBox1\");" NL
        "if sItem ~= \"\" then" NL
        TAB "Dialog.Message(\"Tovelgrid\", \"Current Item: \" .. sItem);" NL
        "end",
        EMPTY_ARG)

    // GetSelectedItemType
    EXTENDED_ACTION("The type ('File' or 'Folder') of the current selected item, or a blank string (\"\") if no "
                    "selection." NL,
        "-- Show whether the selected item is a file or a folder" NL
        "sType = Tovelgrid.GetSelectedItemType(\"ListBox1\");" NL
        "if sType ~= \"\" then" NL
        TAB "Dialog.Message(\"Tovelgrid\", \"Current Item Type: \" .. sType);" NL
        "end",
        EMPTY_ARG)

    // SetPattern
    EXTENDED_ACTION("",
        "-- Show only Lua, text and HTML files" NL
        "Tovelgrid.SetPattern(\"ListBox1\", \"*.lua;*.txt;*.html\");" NL
        NL,
        EMPTY_ARG
        NOTE_ARG(PATTERN_NOTE))

    // SetDisplay
    EXTENDED_ACTION("",
        "-- Show the details with columns (the default mode)" NL
        "Tovelgrid.SetDisplay(\"ListBox1\", Tovelgrid_Report);",
        EMPTY_ARG
        CONST_ARG(PATTERN_NOTE,
            CONST("Tovelgrid_LargeIcon", "", "")
            CONST("Tovelgrid_SmallIcon", "", "")
            CONST("Tovelgrid_List", "", "")
            CONST("Tovelgrid_Report", "", "")
            EMPTY_CONST))

    // SetCallback
    EXTENDED_ACTION("",
        "--[[ The callback hears of these events, with this argument:" NL
        TAB "OnSetFocus" TAB TAB "empty string" NL
        TAB "OnKillFocus" TAB TAB "empty string" NL
        TAB "OnHeaderClick" TAB TAB "Header index (use tonumber())" NL
        TAB "OnHeaderRightClick" TAB "Header index (use tonumber())" NL
        TAB "OnRightClick" TAB TAB "selected path or empty string" NL
        TAB "OnRightDoubleClick" TAB "selected path or empty string" NL
        TAB "OnDoubleClick" TAB TAB "selected path or empty string" NL
        TAB "OnClick" TAB TAB TAB "selected path or empty string" NL
        TAB "OnKey" TAB TAB TAB "KeyCode (use tonumber())" NL
        TAB "OnReturn" TAB TAB "selected path or empty string" NL
        TAB "OnDropFile" TAB TAB "Filepath" NL
        "]]" NL
        "Debug.ShowWindow();" NL
        "function MyCallback(sObject, sEvent, sArgument)" NL
        TAB "-- print every event to the debug window" NL
        TAB "Debug.Print(\"Object: \" .. sObject .. \"\\r\\n\");" NL
        TAB "Debug.Print(\"Event: \" .. sEvent .. \"\\r\\n\");" NL
        TAB "Debug.Print(\"Argument: \" .. sArgument .. \"\\r\\n\");" NL
        "end" NL
        "Tovelgrid.SetCallback(\"ListBox1\", \"MyCallback\");",
        EMPTY_ARG
        CONST_ARG("",
            CONST("Tovelgrid_LargeIcon", "0", "Large icon mode.")
            CONST("Tovelgrid_SmallIcon", "1", "Small icon mode.")
            CONST("Tovelgrid_List", "2", "List icon mode.")
            CONST("Tovelgrid_Report", "3", "Report mode (columns, default mode)")
            EMPTY_CONST))

    // SetDropFiles
    EXTENDED_ACTION("", "", EMPTY_ARG EMPTY_ARG)

    // GetSelectedItemTable
    EXTENDED_ACTION("A table of the selected items, or nil if any error." NL
                    NL
                    "The table is indexed by the following values" NL
                    BOLD("Selected") ", The number if items that are selected." NL
                    BOLD("Index") ", A table containing the item 0 based indexes." NL
                    BOLD("Name") ", A table containing the item names." NL
                    BOLD("Type") ", A table containing the item types (\"File\" or \"Folder\")",
        "-- List the selected items with their index, name and type" NL
        "tblItems = Tovelgrid.GetSelectedItemTable(\"ListBox1\");" NL
        "if tblItems ~= nil then" NL
        TAB "sText = \"\";" NL
        TAB "for i = 1, tblItems.Selected do" NL
        TAB TAB "sText = sText .. tblItems.Index[i] .. \"  \" .. tblItems.Name[i] .. \"  \" .. tblItems.Type[i] .. \"\\r\\n\";" NL
        TAB "end" NL
        TAB "Dialog.Message(\"\", sText);" NL
        "end",
        EMPTY_ARG EMPTY_ARG)

    // Four spare entries
    EXTENDED_ACTION("", "", EMPTY_ARG EMPTY_ARG EMPTY_ARG EMPTY_ARG)
    EXTENDED_ACTION("", "", EMPTY_ARG EMPTY_ARG EMPTY_ARG EMPTY_ARG)
    EXTENDED_ACTION("", "", EMPTY_ARG EMPTY_ARG EMPTY_ARG EMPTY_ARG)
    EXTENDED_ACTION("", "", EMPTY_ARG EMPTY_ARG)

    LEAF("Version1", "1")
    LEAF("Version2", "0")
    LEAF("Version3", "0")
    LEAF("Version4", "2")
    LEAF("Name", "Tovelgrid")
    LEAF("Description", "Creates a listing of a directory just as Explorer does. It lets the user choose a file or "
                        "a folder and (if you do not prevent it by a flag) navigate through the whole directory "
                        "tree. ")
    LEAF("Author", "the Tovelgrid team")
    LEAF("Email", "team@tovelgrid.example.org")
    LEAF("Web", "https://tovelgrid.example.org")
    LEAF("License", "Free to use, copy and pass on, in any project. Provided as is, without warranty of any "
                    "kind.")
    CLOSE("Extended")
    "</ActionTemplates>";
}

std::string_view ActionDocument() noexcept { return {document, sizeof document - 1}; }

#undef NL
#undef TAB
#undef OPEN
#undef CLOSE
#undef LEAF
#undef BOLD
#undef QUOTED
#undef ARG
#undef OBJECT_ARG
#undef MAIN_ACTION
#undef CONST
#undef EMPTY_CONST
#undef NOTE_ARG
#undef CONST_ARG
#undef EMPTY_ARG
#undef EXTENDED_ACTION
#undef FLAG_KEYS
#undef PATTERN_NOTE
// clang-format on
