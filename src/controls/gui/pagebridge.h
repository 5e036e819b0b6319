#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QVariant>

#include <optional>

namespace Qix {

/// The reading and writing rules of the JSON messages between the program's pages and the
/// program, kept apart from the web engine so that they are tested without one.
namespace PageBridge {

/// The one object the page reaches through the web channel.
inline constexpr auto BridgeObjectName = "qixBridge";
/// The page's function for messages (no answer) and for requests (its value is the answer).
inline constexpr auto MessageFunction = "window.onTavuMessage";
inline constexpr auto RequestFunction = "window.onTavuRequest";

/// A new object {"name": name}; callers add the data members.
QJsonObject messageObject(const QString &name);
/// A new object {"error": reason}: the failure answer of a synchronous call.
QJsonObject errorObject(const QString &reason);

/// A message the page posted, as its owner receives it: an object, or an array when the page
/// posted one. Empty or blank text reads as an empty object. None when the text is not JSON or
/// is a bare scalar: such a message is dropped.
std::optional<QJsonValue> readMessage(const QString &jsonText);

/// The answer of a synchronous script: the object read from the text; an empty object for empty
/// or blank text; {"error": "Non-object response"} for an array; {"error": "Invalid JSON
/// response"} for text that is not JSON or is a bare scalar.
QJsonObject readAnswer(const QString &jsonText);

/// The JSON text of a script's value as the engine hands it over: a string is taken as JSON text
/// already (pages answer with JSON.stringify or with an object), no value at all (undefined, or
/// a script that threw) is "null", and anything else is written out as JSON.
QString scriptValueText(const QVariant &value);

/// "<function>(<message as compact JSON>)".
QString callScript(const char *function, const QJsonObject &message);

/// The script of ours that every page gets at document creation: it connects the web channel
/// (qwebChannelJs is Qt's qwebchannel.js, kept out of the page's globals) and gives the page
/// one function, window.postTavuMessage(message), that sends an object as JSON or a string as
/// it stands. Messages sent before the channel is up are kept and sent in order.
QString pageScript(const QString &qwebChannelJs);

} // namespace PageBridge
} // namespace Qix
