/*
 * Translates between JSON text, JSON values and script text, with free functions that carry no
 * state from call to call. Both readers rest on readDocument and differ in what they make of its
 * result: readMessage passes arrays through and reports bad text as no value, while readAnswer
 * turns both cases into an error object, so its caller gets an object on every path. In the other
 * direction, scriptValueText and callScript write compact JSON, and pageScript joins the parts of
 * the page's own script.
 */
#include "controls/gui/pagebridge.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

using namespace Qt::StringLiterals;

namespace Qix::PageBridge {

QJsonObject messageObject(const QString &name)
{
    return QJsonObject{{u"name"_s, name}};
}

QJsonObject errorObject(const QString &reason)
{
    return QJsonObject{{u"error"_s, reason}};
}

// Only an object or an array counts as a document; Qt's reader refuses bare scalars too.
static std::optional<QJsonDocument> readDocument(const QString &jsonText)
{
    // Qt's parser reports blank text as an error, so it is caught before parsing.
    if (jsonText.trimmed().isEmpty())
        return QJsonDocument(QJsonObject());
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(jsonText.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || document.isNull())
        return std::nullopt;
    return document;
}

std::optional<QJsonValue> readMessage(const QString &jsonText)
{
    const std::optional<QJsonDocument> document = readDocument(jsonText);
    if (!document)
        return std::nullopt;
    if (document->isArray())
        return QJsonValue(document->array());
    return QJsonValue(document->object());
}

QJsonObject readAnswer(const QString &jsonText)
{
    const std::optional<QJsonDocument> document = readDocument(jsonText);
    if (!document)
        return errorObject(u"Invalid JSON response"_s);
    if (document->isArray())
        return errorObject(u"Non-object response"_s);
    return document->object();
}

QString scriptValueText(const QVariant &value)
{
    // Strings must leave first: the JSON writer below would quote and escape them, turning an
    // object's text into a string literal.
    if (value.typeId() == QMetaType::QString)
        return value.toString();
    if (!value.isValid() || value.isNull())
        return u"null"_s;
    const QJsonValue json = QJsonValue::fromVariant(value);
    if (json.isObject())
        return QString::fromUtf8(QJsonDocument(json.toObject()).toJson(QJsonDocument::Compact));
    if (json.isArray())
        return QString::fromUtf8(QJsonDocument(json.toArray()).toJson(QJsonDocument::Compact));
    // A scalar: written inside an array, then unwrapped.
    const QByteArray wrapped = QJsonDocument(QJsonArray{json}).toJson(QJsonDocument::Compact);
    // The value 5 is written as [5]; dropping the first and last byte leaves 5.
    return QString::fromUtf8(wrapped.mid(1, wrapped.size() - 2));
}

QString callScript(const char *function, const QJsonObject &message)
{
    // Only the message is escaped. The function text goes in as it stands, so it must be a valid
    // script expression in Latin-1.
    return QString::fromLatin1(function) + u'('
           + QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact)) + u')';
}

QString pageScript(const QString &qwebChannelJs)
{
    // Everything lives inside one function, so the page sees only postTavuMessage.
    static const QString before = uR"js((function () {
'use strict';
)js"_s;
    // The leading line break keeps a line comment at the end of qwebChannelJs from swallowing this
    // code. postTavuMessage is defined before the transport check, so it exists on a page without
    // a channel too, where its messages just stay in waiting.
    static const QString after = uR"js(
var bridge = null;
var waiting = [];
function send(text) {
    if (bridge)
        bridge.post(text);
    else
        waiting.push(text);
}
Object.defineProperty(window, 'postTavuMessage', {
    value: function (message) {
        var text = typeof message === 'string' ? message : JSON.stringify(message);
        send(text === undefined ? '' : text);
    },
    writable: false,
    configurable: false
});
if (typeof qt === 'undefined' || !qt.webChannelTransport)
    return;
new QWebChannel(qt.webChannelTransport, function (channel) {
    bridge = channel.objects.)js"_s
                                 + QString::fromLatin1(BridgeObjectName) + uR"js(;
    var queued = waiting;
    waiting = [];
    queued.forEach(function (text) { bridge.post(text); });
});
})();
)js"_s;
    return before + qwebChannelJs + after;
}

} // namespace Qix::PageBridge
