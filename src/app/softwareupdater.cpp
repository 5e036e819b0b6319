/*
 * Looks for a newer version by fetching an XML feed, taking the highest version in it and
 * comparing that with the installed one. A timer or the user starts check(), whose reply reaches
 * feedArrived(), which ends in an offer, a message or failed(). m_kind is shared by these steps
 * and decides whether an outcome without an update is shown or merely logged. Whether checks are
 * possible is settled once, in the constructor.
 */
#include "app/softwareupdater.h"

#include "base/gui/dialogrunner.h"
#include "base/logger.h"
#include "storage/apppreferences.h"
#include "storage/preferencesenvironment.h"

#include <QRegularExpression>
#include <QXmlStreamReader>

using namespace Qt::StringLiterals;

namespace Qix {

static const QString s_category = u"sparkle"_s;

SoftwareUpdater::SoftwareUpdater(SoftwareUpdaterServices services, QObject *parent)
    : QObject(parent)
    , m_services(std::move(services))
{
    const bool betaReady
        = !m_services.beta
          || QRegularExpression(u"^[a-z]{7}$"_s).match(m_services.betaWord).hasMatch();
    // This request is not sent; it lends its address rule, so that a feed address check() could
    // not use disables the updater from the start.
    ServiceRequest probe(m_network);
    probe.setLoopbackHttpAllowed(m_services.loopbackHttpAllowed);
    // The preferences and the service address must already be available when the updater is built,
    // because m_enabled is not worked out again.
    m_enabled = m_services.preferences && m_services.preferences() && m_services.dialogs
                && isUpdateKey(m_services.updateKey) && betaReady
                && probe.isAllowedAddress(feedUrl());
    if (!m_enabled)
        Logger::error(s_category, u"failed to load framework"_s);
    // The timer fires every six hours, not weekly: the due date lives in the preferences, so a
    // check that falls due during a long run starts at most about six hours late.
    m_weekly.setInterval(AutomaticLookMs);
    connect(&m_weekly, &QTimer::timeout, this, &SoftwareUpdater::automaticCheckIfDue);
}

SoftwareUpdater::~SoftwareUpdater() = default;

bool SoftwareUpdater::isUpdateKey(const QString &text)
{
    // 44 Base64 characters can decode to 31, 32 or 33 bytes, depending on the padding, so the
    // decoded size is tested as well.
    if (text.size() != 44)
        return false;
    const auto decoded
        = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    return decoded && decoded.decoded.size() == 32;
}

QUrl SoftwareUpdater::feedUrl() const
{
    const QString path = m_services.beta ? m_services.betaFeedPath : m_services.feedPath;
    // An empty address results, which the constructor treats as not allowed.
    if (!m_services.serverUrl || path.isEmpty())
        return {};
    return QUrl(m_services.serverUrl() + path);
}

void SoftwareUpdater::setAutomaticUpdateCheck(bool enabled)
{
    if (!m_enabled)
        return;
    m_automatic = enabled;
    if (enabled) {
        // Starting a running timer restarts its interval; the direct call below spares the first
        // six-hour wait.
        m_weekly.start();
        automaticCheckIfDue();
    } else {
        m_weekly.stop();
    }
}

void SoftwareUpdater::automaticCheckIfDue()
{
    AppPreferences *preferences = m_services.preferences ? m_services.preferences() : nullptr;
    // An automatic look that meets a running check leaves the stored date alone, so the date moves
    // on only when a check is about to start.
    if (!automaticUpdateCheck() || !preferences || isChecking()
        || !preferences->timeForAutoUpdateCheck())
        return;
    // The next one a week on, whatever this one finds: nothing is retried sooner.
    preferences->setAutoUpdateWhen(preferences->environment().now().addDays(7));
    (void)preferences->save(); // a failure is logged by the preferences
    // The new date is saved before the request goes out, so a check on the 1st that fails is
    // followed by the next automatic one on the 8th.
    check(Kind::Automatic);
}

void SoftwareUpdater::manualUpdateCheck()
{
    if (!m_enabled) {
        notifyDisabledUpdater();
        return;
    }
    check(Kind::Manual);
}

void SoftwareUpdater::cleanup()
{
    m_weekly.stop();
    // Destroying the request means feedArrived() is not called for it, so checkFinished is not
    // emitted either.
    m_request.reset();
}

void SoftwareUpdater::check(Kind kind)
{
    // One request runs at a time. A second call can only raise the kind to manual; feedArrived()
    // and failed() read m_kind when the reply comes, so the user still gets an answer.
    if (isChecking()) {
        // The user asked while an automatic check runs: its outcome is told.
        if (kind == Kind::Manual)
            m_kind = Kind::Manual;
        return;
    }
    m_kind = kind;
    m_request = std::make_unique<ServiceRequest>(m_network);
    m_request->setLoopbackHttpAllowed(m_services.loopbackHttpAllowed);
    connect(m_request.get(), &ServiceRequest::finished, this, &SoftwareUpdater::feedArrived);
    QList<ServiceRequest::Header> headers;
    if (m_services.beta)
        headers.append({"X-Beta", m_services.betaWord.toLatin1()});
    // When get() refuses the address no reply will follow, so the request is dropped and the
    // failure reported from here.
    if (!m_request->get(feedUrl(), headers, TimeoutMs, MaxFeedBytes)) {
        m_request.reset();
        failed(u"the feed's address is not https"_s);
    }
}

void SoftwareUpdater::feedArrived(const ServiceRequest::Reply &reply)
{
    // Let go of the request before any dialog: the next check makes its own.
    m_request.release()->deleteLater();
    // Without a status no HTTP answer came at all, so the request's own error text is the reason.
    if (!reply.hasStatus()) {
        failed(reply.errorText);
        return;
    }
    if (reply.status != 200) {
        failed(u"the server answered %1"_s.arg(reply.status));
        return;
    }
    const Result<QString> newest = newestVersion(reply.body);
    if (!newest) {
        failed(newest.error().detail);
        return;
    }
    if (compareVersions(*newest, m_services.dottedVersion) > 0) {
        Logger::debug(s_category, u"Found update"_s);
        offer(*newest);
    } else {
        Logger::debug(s_category, u"Did not find update"_s);
        if (m_kind == Kind::Manual) {
            tell(u"You're up to date."_s,
                 u"QixNoterra %1 is the newest version available."_s.arg(m_services.dottedVersion));
        }
    }
    emit checkFinished();
}

void SoftwareUpdater::failed(const QString &why)
{
    Logger::error(s_category, u"error"_s);
    Logger::debug(s_category, u"The update check failed: "_s + why);
    // A failed automatic check stays in the log and does not disturb the user.
    if (m_kind == Kind::Manual) {
        tell(u"QixNoterra could not check for updates right now."_s,
             u"Please try again later, or visit our website to check for new versions."_s);
    }
    emit checkFinished();
}

void SoftwareUpdater::offer(const QString &version)
{
    MessageRequest request;
    request.icon = MessageIcon::Note;
    request.title = u"Software Update"_s;
    request.message = u"A new version of QixNoterra is available."_s;
    request.explanation
        = u"QixNoterra %1 is out; you have %2. Visit our website to download it."_s.arg(
            version, m_services.dottedVersion);
    request.actionCaption = u"Visit Website"_s;
    request.cancelVisible = true;
    request.cancelCaption = u"Later"_s;
    // Any other answer counts as postponed. The version is not remembered, so the next check that
    // finds it offers it again.
    if (m_services.dialogs->runMessage(request) == DialogAnswer::Action) {
        if (m_services.openHomePage)
            m_services.openHomePage();
    } else {
        Logger::debug(s_category, u"Update postponed"_s);
    }
}

void SoftwareUpdater::tell(const QString &message, const QString &explanation)
{
    MessageRequest request;
    request.icon = MessageIcon::Note;
    request.title = u"Software Update"_s;
    request.message = message;
    request.explanation = explanation;
    request.actionCaption = u"OK"_s;
    m_services.dialogs->runMessage(request);
}

void SoftwareUpdater::notifyDisabledUpdater()
{
    // A missing dialog runner is itself one of the reasons for being disabled, so it has to be
    // tested here, unlike in offer() and tell().
    if (!m_services.dialogs)
        return;
    MessageRequest request;
    request.message = u"Update checking is not available right now. Please visit our website to "
                      u"check for new versions."_s;
    request.actionCaption = u"OK"_s;
    request.alternateVisible = true;
    request.alternateCaption = u"Visit Website"_s;
    if (m_services.dialogs->runMessage(request) == DialogAnswer::Alternate
        && m_services.openHomePage)
        m_services.openHomePage();
}

// --- the feed ---------------------------------------------------------------------------------

int SoftwareUpdater::compareVersions(const QString &a, const QString &b)
{
    // Parts are compared as numbers from the left, so 2.10 is newer than 2.9 although it sorts
    // lower as text.
    const QStringList left = a.split(u'.');
    const QStringList right = b.split(u'.');
    for (qsizetype i = 0; i < std::max(left.size(), right.size()); ++i) {
        // value() gives an empty string past the end of the list, which converts to 0: 2.1 equals
        // 2.1.0.0. A part that is no number counts as 0 too.
        const qint64 x = left.value(i).toLongLong();
        const qint64 y = right.value(i).toLongLong();
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

Result<QString> SoftwareUpdater::newestVersion(const QByteArray &feed)
{
    // One to four groups of digits; the limit of nine digits keeps each part well inside qint64.
    // 2.1.0 passes, while 2.1b3 and 1.2.3.4.5 are ignored.
    static const QRegularExpression version(u"^\\d{1,9}(\\.\\d{1,9}){0,3}$"_s);
    static const QString sparkle = u"http://www.andymatuschak.org/xml-namespaces/sparkle"_s;
    const auto isVersionName
        = [](QStringView name) { return name == u"version" || name == u"shortVersionString"; };
    QXmlStreamReader reader(feed);
    QString newest;
    bool sawRoot = false;
    int itemDepth = 0;
    // Keeps the highest version seen, so the order of the items in the feed does not matter.
    const auto consider = [&](const QString &candidate) {
        const QString text = candidate.trimmed();
        if (version.match(text).hasMatch()
            && (newest.isEmpty() || compareVersions(text, newest) > 0))
            newest = text;
    };
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::DTD:
            // Entities could pull in files or grow without bound: no feed needs them.
            return makeError(ErrorCode::InvalidInput, u"The feed declares a document type"_s);
        case QXmlStreamReader::StartElement:
            // The first element is the root, and anything but rss ends the reading.
            if (!sawRoot) {
                sawRoot = true;
                if (reader.name() != u"rss")
                    return makeError(ErrorCode::InvalidInput, u"The feed is no appcast"_s);
            }
            if (reader.name() == u"item")
                ++itemDepth;
            // Versions outside an item, such as in the channel's own data, are not considered.
            if (itemDepth == 0)
                break;
            // A version may stand in an attribute of an element inside the item or in an element
            // of its own; both forms are read, and the namespace is compared by its address, so
            // the prefix is free.
            for (const QXmlStreamAttribute &attribute : reader.attributes()) {
                if (attribute.namespaceUri() == sparkle && isVersionName(attribute.name()))
                    consider(attribute.value().toString());
            }
            // This reads on to the element's end tag, so the loop does not see that tag; the depth
            // is unaffected, since it counts item tags alone.
            if (reader.namespaceUri() == sparkle && isVersionName(reader.name()))
                consider(reader.readElementText(QXmlStreamReader::SkipChildElements));
            break;
        case QXmlStreamReader::EndElement:
            if (reader.name() == u"item")
                --itemDepth;
            break;
        default:
            break;
        }
    }
    // The loop also ends on a parse error. A feed cut off halfway is refused whole, even if a
    // version was found before the break.
    if (reader.hasError())
        return makeError(ErrorCode::InvalidInput,
                         u"The feed is damaged: "_s + reader.errorString());
    if (newest.isEmpty())
        return makeError(ErrorCode::InvalidInput, u"The feed offers no version"_s);
    return newest;
}

} // namespace Qix
