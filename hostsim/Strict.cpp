// Strict mode: a call hook that looks at every call of a plugin function (found by its export)
// and prints one line for each well-formed call that probably does not do what its author
// meant. The flag names, the display constants and the argument names come from the plugin's
// action document; values are read without metamethods, so no script code runs in the hook.
// User-interface thread only (the script's thread and the plugin's event threads).
#include "hostsim/Strict.h"
#include "hostsim/Objects.h"
#include "hostsim/Plugin.h"
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr lua_Number ObjectNotFoundCode = 456882;
constexpr char FunctionPrefix[] = "Tovelgrid_";

struct PluginFunction {
    std::string name;   // "Create"
    lua_CFunction function;
    std::vector<std::string> arguments;   // from the document: "Object", "Path", ...
};

// What strict mode knows of the loaded module; rebuilt when another module is loaded.
struct PluginKnowledge {
    HMODULE module = nullptr;
    std::vector<PluginFunction> functions;
    std::vector<std::string> flags;              // the Create flags
    std::vector<std::string> displayConstants;   // the names SetDisplay takes
};
PluginKnowledge known;
int warningCount;

// ---- the action document

// The text of the first <tag> element in text[from, to), "" when there is none.
std::string ElementText(const std::string& text, const std::string& tag, std::size_t from, std::size_t to)
{
    std::size_t start = text.find("<" + tag + ">", from);
    if (start == std::string::npos || start >= to)
        return "";
    start += tag.size() + 2;
    std::size_t end = text.find("</" + tag + ">", start);
    return end == std::string::npos || end > to ? "" : text.substr(start, end - start);
}

// Every field of the text between the separators, empty ones included.
std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t at; (at = text.find(separator, start)) != std::string::npos; start = at + 1)
        fields.push_back(text.substr(start, at - start));
    fields.push_back(text.substr(start));
    return fields;
}

std::string Join(const std::vector<std::string>& items, const char* separator)
{
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i)
        text += (i ? separator : "") + items[i];
    return text;
}

// The names of a "combo" list: "BorderLess,AlwaysShowSelection,...," (the last comma ends it).
std::vector<std::string> ComboNames(const std::string& list)
{
    std::vector<std::string> names;
    for (const std::string& name : Split(list, ','))
        if (!name.empty())
            names.push_back(name);
    return names;
}

struct DocumentArgument {
    std::string name, constraints;
};

// The main entries of the document (before <Extended>): "Tovelgrid.Create" -> its arguments.
std::vector<std::pair<std::string, std::vector<DocumentArgument>>> ReadDocument(const std::string& xml)
{
    std::vector<std::pair<std::string, std::vector<DocumentArgument>>> actions;
    std::size_t end = std::min(xml.find("<Extended>"), xml.size());
    for (std::size_t at = xml.find("<Action>"); at < end; at = xml.find("<Action>", at + 1)) {
        std::size_t close = std::min(xml.find("</Action>", at), end);
        std::vector<DocumentArgument> arguments;
        for (std::size_t arg = xml.find("<Arg>", at); arg < close; arg = xml.find("<Arg>", arg + 1)) {
            std::size_t argEnd = std::min(xml.find("</Arg>", arg), close);
            arguments.push_back({ElementText(xml, "Name", arg, argEnd), ElementText(xml, "Constraints", arg, argEnd)});
        }
        actions.emplace_back(ElementText(xml, "Name", at, close), arguments);
    }
    return actions;
}

void Learn()
{
    HMODULE module = PluginModule();
    if (module == known.module)
        return;
    known = PluginKnowledge();
    known.module = module;
    auto actions = ReadDocument(PluginActionXml());
    for (const std::string& exportName : PluginExportNames()) {
        if (exportName.rfind(FunctionPrefix, 0) != 0)
            continue;
        PluginFunction entry{
            exportName.substr(sizeof FunctionPrefix - 1), ExportOf<lua_CFunction>(module, exportName.c_str()), {}};
        for (const auto& action : actions) {
            if (action.first != "Tovelgrid." + entry.name)
                continue;
            for (const DocumentArgument& argument : action.second) {
                entry.arguments.push_back(argument.name);
                if (entry.name == "Create" && argument.name == "Flags")
                    known.flags = ComboNames(argument.constraints);
                if (entry.name == "SetDisplay" && argument.name == "Mode")
                    known.displayConstants = ComboNames(argument.constraints);
            }
        }
        known.functions.push_back(entry);
    }
}

const PluginFunction* FindFunction(lua_CFunction function)
{
    if (!function)
        return nullptr;
    for (const PluginFunction& entry : known.functions)
        if (entry.function == function)
            return &entry;
    return nullptr;
}

// ---- texts

std::string Lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::size_t Distance(const std::string& a, const std::string& b)
{
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// The candidate nearest to text, letter case aside: at most a third of its letters (two at
// least) away; "" when none is that near.
std::string Nearest(const std::string& text, const std::vector<std::string>& candidates)
{
    std::string best;
    std::size_t bestDistance = std::max<std::size_t>(2, text.size() / 3) + 1;
    for (const std::string& candidate : candidates) {
        std::size_t distance = Distance(Lower(text), Lower(candidate));
        if (distance < bestDistance) {
            best = candidate;
            bestDistance = distance;
        }
    }
    return best;
}

// A text in quotes, a very long one cut.
std::string Quoted(const std::string& text)
{
    constexpr std::size_t Longest = 300;
    return "\"" + (text.size() > Longest ? text.substr(0, Longest) + "..." : text) + "\"";
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::size_t LastSeparator(const std::string& text)
{
    return text.find_last_of("\\/");
}

// The pattern part of a path-and-pattern text: what follows its last separator.
std::string PatternPart(const std::string& text)
{
    std::size_t separator = LastSeparator(text);
    return separator == std::string::npos ? text : text.substr(separator + 1);
}

// ---- one call

// A call of a plugin function as the hook sees it.
struct Call {
    lua_State* L;
    lua_Debug* frame;
    const PluginFunction* function;
    int scriptLevel;   // the first stack level above the call that runs script code
    int count;         // arguments given
};

// The number of values in a frame (its arguments, for a C function that has not started).
int FrameValueCount(lua_State* L, lua_Debug* frame)
{
    int count = 0;
    while (lua_getlocal(L, frame, count + 1)) {
        lua_pop(L, 1);
        ++count;
    }
    return count;
}

// Pushes argument n of the call (nil when it was not given); returns its type.
int PushArgument(const Call& call, int n)
{
    if (n > call.count || !lua_getlocal(call.L, call.frame, n)) {
        lua_pushnil(call.L);
        return LUA_TNONE;
    }
    return lua_type(call.L, -1);
}

// The argument as text when it is a string or a number (as the plugin reads it); false otherwise.
bool ArgumentText(const Call& call, int n, std::string& text)
{
    PushArgument(call, n);
    bool isText = lua_isstring(call.L, -1) != 0;
    if (isText) {
        std::size_t length = 0;
        lua_pushvalue(call.L, -1);   // lua_tolstring would turn a number argument into a string
        const char* value = lua_tolstring(call.L, -1, &length);
        text.assign(value, length);
        lua_pop(call.L, 1);
    }
    lua_pop(call.L, 1);
    return isText;
}

std::string TypeOfArgument(const Call& call, int n)
{
    PushArgument(call, n);
    std::string type = lua_typename(call.L, lua_type(call.L, -1));
    lua_pop(call.L, 1);
    return type;
}

std::string Where(lua_State* L, int level)
{
    lua_Debug frame;
    for (; lua_getstack(L, level, &frame); ++level) {
        lua_getinfo(L, "Sl", &frame);
        if (frame.currentline > 0)
            return std::string(frame.short_src) + ":" + std::to_string(frame.currentline);
    }
    return "?";
}

void Warn(lua_State* L, int scriptLevel, const PluginFunction& function, int argument, const std::string& problem,
          const std::string& meant)
{
    std::string name = argument >= 1 && argument <= static_cast<int>(function.arguments.size())
        ? " (" + function.arguments[argument - 1] + ")"
        : "";
    std::fprintf(stderr, "hostsim: strict: %s: Tovelgrid.%s argument %d%s: %s; probably meant %s\n",
                 Where(L, scriptLevel).c_str(), function.name.c_str(), argument, name.c_str(), problem.c_str(),
                 meant.c_str());
    std::fflush(stderr);
    ++warningCount;
}

void Warn(const Call& call, int argument, const std::string& problem, const std::string& meant)
{
    Warn(call.L, call.scriptLevel, *call.function, argument, problem, meant);
}

// ---- the checks

// A pattern list with blanks around its separators, or an empty pattern that ends it early.
void CheckPatternList(const Call& call, int argument, const std::string& text)
{
    std::string list = PatternPart(text);
    std::vector<std::string> patterns = Split(list, ';');
    bool blanks = false;
    std::vector<std::string> trimmed, kept;
    for (const std::string& pattern : patterns) {
        std::size_t first = pattern.find_first_not_of(" \t");
        std::size_t last = pattern.find_last_not_of(" \t");
        trimmed.push_back(first == std::string::npos ? "" : pattern.substr(first, last - first + 1));
        blanks = blanks || trimmed.back() != pattern;
        if (!pattern.empty())
            kept.push_back(pattern);
    }
    if (blanks)
        Warn(call, argument,
             "the pattern list " + Quoted(list) + " has blanks around its patterns, which become part of them",
             Quoted(Join(trimmed, ";")));
    else if (std::find(patterns.begin(), patterns.end() - 1, "") != patterns.end() - 1)
        Warn(call, argument, "the pattern list " + Quoted(list) + " has an empty pattern, which ends the list",
             Quoted(Join(kept, ";")));
}

void CheckFlags(const Call& call)
{
    int type = PushArgument(call, 4);
    if (type != LUA_TTABLE) {
        lua_pop(call.L, 1);
        if (type != LUA_TNONE && type != LUA_TNIL)
            Warn(call, 4, "a " + TypeOfArgument(call, 4) + " where the flags table goes: no flag is set",
                 "a table such as {AutoSort = true}");
        return;
    }
    // Lines sorted by key, so that a table's order of traversal does not matter.
    std::vector<std::pair<std::string, std::pair<std::string, std::string>>> found;
    lua_pushnil(call.L);
    while (lua_next(call.L, -2) != 0) {
        int valueType = lua_type(call.L, -1);
        if (lua_type(call.L, -2) == LUA_TSTRING) {
            std::string key = lua_tostring(call.L, -2);
            bool isFlag = std::find(known.flags.begin(), known.flags.end(), key) != known.flags.end();
            if (!isFlag && !known.flags.empty()) {
                std::string closest = Nearest(key, known.flags);
                found.push_back({key,
                                 {"unknown flag " + Quoted(key) + " is ignored",
                                  closest.empty() ? "one of " + Join(known.flags, ", ") : closest + " = true"}});
            } else if (isFlag && valueType != LUA_TBOOLEAN) {
                found.push_back({key,
                                 {"flag " + key + " is a " + lua_typename(call.L, valueType) + ": only true sets it",
                                  key + " = true"}});
            }
        } else if (valueType == LUA_TSTRING) {   // {"AutoSort"}: a list of names
            std::string name = lua_tostring(call.L, -1);
            found.push_back(
                {name,
                 {Quoted(name) + " is a value of the table, not a key: it sets nothing", "{" + name + " = true}"}});
        }
        lua_pop(call.L, 1);
    }
    lua_pop(call.L, 1);
    std::sort(found.begin(), found.end());
    for (const auto& line : found)
        Warn(call, 4, line.second.first, line.second.second);
}

void CheckCreate(const Call& call)
{
    for (int n : {2, 3})
        if (PushArgument(call, n) == LUA_TTABLE) {
            lua_pop(call.L, 1);
            Warn(call, n, std::string("a table where the ") + (n == 2 ? "path" : "pattern") + " goes",
                 "the flags as argument 4: Tovelgrid.Create(object, path, pattern, flags)");
        } else {
            lua_pop(call.L, 1);
        }
    CheckFlags(call);

    std::string path;
    std::string pattern = "*.*";
    ArgumentText(call, 2, path);
    bool patternGiven = ArgumentText(call, 3, pattern);
    // A path whose last part is a pattern is fine as long as no pattern is joined to it.
    if (!path.empty() && !pattern.empty() && LastSeparator(path) != path.size() - 1) {
        std::string folder = path.substr(0, LastSeparator(path) + 1);
        std::string rest = path.substr(folder.size());
        std::string meant = rest.find_first_of("*?") == std::string::npos
            ? Quoted(path + "\\")
            : Quoted(folder) + " with " + Quoted(rest) + " as the pattern";
        Warn(call, 2,
             "the path " + Quoted(path) + " does not end with a backslash, so " + Quoted(rest) +
                 " becomes part of the pattern (folder " + Quoted(folder) + ", pattern " +
                 Quoted(PatternPart(path + pattern)) + ")",
             meant);
    }
    CheckPatternList(call, patternGiven && !pattern.empty() ? 3 : 2, path + pattern);
}

void CheckPathOrPattern(const Call& call)
{
    std::string text;
    if (ArgumentText(call, 2, text))
        CheckPatternList(call, 2, text);
}

// The display constant a text names ("report", "large icon"), or "".
std::string ConstantNamed(const std::string& text)
{
    std::string wanted;
    for (char c : Lower(text))
        if (!IsBlank(c) && c != '_')
            wanted += c;
    for (const std::string& constant : known.displayConstants) {
        std::string name = Lower(constant);
        std::size_t underscore = name.rfind('_');
        if (wanted == name || wanted == name.substr(underscore + 1))
            return constant;
    }
    return "";
}

void CheckSetDisplay(const Call& call)
{
    std::string every = "one of " + Join(known.displayConstants, ", ");
    int type = PushArgument(call, 2);
    if (type == LUA_TNONE) {   // too few arguments: the plugin raises
        lua_pop(call.L, 1);
        return;
    }
    bool isNumber = lua_isnumber(call.L, -1) != 0;
    lua_Number mode = isNumber ? lua_tonumber(call.L, -1) : 0;
    lua_pop(call.L, 1);
    if (type == LUA_TNIL) {
        Warn(call, 2, "nil (a display constant that is not defined?), which gives large icons", every);
    } else if (type == LUA_TSTRING && !isNumber) {
        std::string text;
        ArgumentText(call, 2, text);
        std::string constant = ConstantNamed(text);
        Warn(call, 2, "the string " + Quoted(text) + ", which gives large icons", constant.empty() ? every : constant);
    } else if (!isNumber) {
        Warn(call, 2, "a " + TypeOfArgument(call, 2) + ", which gives large icons", every);
    } else if (std::nearbyint(mode) < 0 || std::nearbyint(mode) > 3) {
        char number[32];
        std::snprintf(number, sizeof number, "%.14g", static_cast<double>(mode));
        Warn(call, 2, std::string(number) + ", which is no display constant and gives large icons", every);
    }
}

// Function names among the fields of the table on top of the stack (read raw).
std::vector<std::string> FunctionFields(lua_State* L)
{
    std::vector<std::string> names;
    lua_pushnil(L);
    while (lua_next(L, -2) != 0) {
        if (lua_type(L, -2) == LUA_TSTRING && lua_type(L, -1) == LUA_TFUNCTION)
            names.emplace_back(lua_tostring(L, -2));
        lua_pop(L, 1);
    }
    return names;
}

// The callback name resolved as the plugin resolves it, but without metamethods.
void CheckSetCallback(const Call& call)
{
    std::string name;
    if (!ArgumentText(call, 2, name))
        return;
    lua_State* L = call.L;
    std::size_t dot = name.find('.');
    std::string first = name.substr(0, dot);
    lua_pushvalue(L, LUA_GLOBALSINDEX);
    lua_pushstring(L, first.c_str());
    lua_rawget(L, -2);   // globals, value
    std::string resolved = first;
    std::vector<std::string> candidates;
    if (dot != std::string::npos && lua_type(L, -1) == LUA_TTABLE) {
        std::size_t next = name.find('.', dot + 1);
        std::string second = name.substr(dot + 1, next == std::string::npos ? std::string::npos : next - dot - 1);
        for (const std::string& field : FunctionFields(L))
            candidates.push_back(first + "." + field);
        lua_pushstring(L, second.c_str());
        lua_rawget(L, -2);
        lua_remove(L, -2);   // globals, field
        resolved = first + "." + second;
    } else {
        lua_pushvalue(L, -2);
        candidates = FunctionFields(L);
        lua_pop(L, 1);
    }
    int type = lua_type(L, -1);
    lua_pop(L, 2);
    if (type == LUA_TFUNCTION)
        return;
    std::string closest = Nearest(resolved, candidates);
    Warn(call, 2,
         Quoted(name) + " names no global function (" + (resolved == name ? std::string("it") : resolved) + " is " +
             (type == LUA_TNIL ? "nil" : std::string("a ") + lua_typename(L, type)) + ")",
         closest.empty() ? std::string("the name of a global function (a local function cannot be named)")
                         : Quoted(closest));
}

void CheckCall(const Call& call)
{
    const std::string& name = call.function->name;
    if (name == "Create")
        CheckCreate(call);
    else if (name == "SetPath" || name == "SetPattern")
        CheckPathOrPattern(call);
    else if (name == "SetDisplay")
        CheckSetDisplay(call);
    else if (name == "SetCallback")
        CheckSetCallback(call);
}

// A plugin function that reports 456882 through the host's Application.SetLastError: the call
// at level 0 gets that code from a plugin function further up, before any script frame.
void CheckObjectNotFound(lua_State* L, lua_Debug* frame)
{
    if (!lua_getlocal(L, frame, 1))
        return;
    bool notFound = lua_type(L, -1) == LUA_TNUMBER && lua_tonumber(L, -1) == ObjectNotFoundCode;
    lua_pop(L, 1);
    if (!notFound)
        return;
    lua_Debug caller;
    for (int level = 1; lua_getstack(L, level, &caller); ++level) {
        lua_getinfo(L, "Slf", &caller);
        const PluginFunction* function = FindFunction(lua_tocfunction(L, -1));
        lua_pop(L, 1);
        if (caller.currentline > 0)
            return;   // script code: not the plugin's report
        if (!function)
            continue;
        std::string object = "?";
        if (lua_getlocal(L, &caller, 1)) {
            if (lua_isstring(L, -1)) {
                lua_pushvalue(L, -1);
                object = lua_tostring(L, -1);
                lua_pop(L, 1);
            }
            lua_pop(L, 1);
        }
        std::string problem, meant;
        if (FindHostObject(object.c_str())) {
            problem = Quoted(object) + " holds no file list (error 456882)";
            meant = "a call of Tovelgrid.Create(" + Quoted(object) + ", ...) first (a file list ends with its page)";
        } else {
            std::string closest = Nearest(object, HostObjectNames());
            problem = "no host object is named " + Quoted(object) + " (error 456882)";
            meant = closest.empty() ? std::string("the name of a list box that holds a file list") : Quoted(closest);
        }
        Warn(L, level + 1, *function, 1, problem, meant);
        return;
    }
}

void StrictHook(lua_State* L, lua_Debug* frame)
{
    if (frame->event != LUA_HOOKCALL)
        return;
    Learn();
    if (known.functions.empty())
        return;
    int top = lua_gettop(L);
    lua_getinfo(L, "f", frame);
    lua_CFunction called = lua_tocfunction(L, -1);
    lua_settop(L, top);
    if (const PluginFunction* function = FindFunction(called))
        CheckCall(Call{L, frame, function, 1, FrameValueCount(L, frame)});
    else
        CheckObjectNotFound(L, frame);
    lua_settop(L, top);
}

}   // namespace

void InstallStrictChecks(lua_State* L)
{
    lua_sethook(L, StrictHook, LUA_MASKCALL, 0);
}

int StrictWarningCount()
{
    return warningCount;
}
