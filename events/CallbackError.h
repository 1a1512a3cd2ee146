// The text of the box that reports an error raised inside a script callback.
#pragma once
#include <cstddef>
#include <string_view>

constexpr char CallbackErrorCaption[] = "Rovalith Plugin Error";

// The detail taken from a Lua error text. After the last "@", a located message
// "name:line:message" (line all digits) gives "Line " + line + ":" + message. Any other text:
// the part after the last "," if there is one, else "Line " + line + ":" + rest from the
// colon-separated fields after the last "@".
// Writes at most outSize - 1 characters and a NUL; returns the full length.
std::size_t ComposeCallbackErrorDetail(std::string_view errorText, char* out, std::size_t outSize);
// What a callback raised: a text (a string, or a number as its text), whose detail follows the
// rules above, or the description of another value, shown as it is.
enum class RaisedValue { Text, Description };

// "There was an error in '<callback>'\r\n\r\n<detail>"; same conventions.
std::size_t ComposeCallbackErrorMessage(std::string_view callbackName, std::string_view errorText, char* out,
                                        std::size_t outSize, RaisedValue raised = RaisedValue::Text);
