// The library page itself, in the web engine: what it draws and what a click sends back.
#include "librarywindowtesting.h"

#include "storage/logcapture.h"
#include "support/printers.h"

using namespace Qix;
using namespace Qt::StringLiterals;
using librarywindowtesting::LibraryWindowTest;
using librarywindowtesting::LoadTimeoutMs;

namespace {

// Works on the rows the base fixture puts in the library: one document, talk.qixntr, and one media
// file and one transcript, both shown as talk.wav. Counts in the tests build on these. Tests that
// need more documents add them before openPage.
class LibraryPage : public LibraryWindowTest
{
protected:
    /// The window on the real page, its messages going to the page, with the lists drawn.
    void openPage()
    {
        installPage();
        makeWindow().setPostSink({});
        window->setUpdateInterval(0);
        window->show();
        ASSERT_TRUE(waitForReady());
        ASSERT_TRUE(waitForDrawn());
    }
    QJsonObject drawState() const
    {
        return window->LibraryPage()->PostRequest(CustomWebView::messageObject(u"drawState"_s));
    }
    /// Waits until the page has the lists it was sent and draws nothing more.
    bool waitForDrawn(int documents = -1) const
    {
        // qWaitFor keeps processing events while it polls, which lets the page's answers arrive.
        // The default of -1 accepts whatever number of documents is drawn; with 2, the docs
        // section must report exactly 2 rows.
        return QTest::qWaitFor(
            [&] {
                const QJsonObject sections = drawState().value(u"sections"_s).toObject();
                // Without this, an answer with no sections would skip the loop below and count as
                // drawn.
                if (sections.isEmpty())
                    return false;
                for (const QJsonValue &section : sections) {
                    if (section.toObject().value(u"pending"_s).toBool())
                        return false;
                }
                return documents < 0
                       || sections.value(u"docs"_s).toObject().value(u"rows"_s).toInt() == documents;
            },
            LoadTimeoutMs);
    }
    QJsonObject run(const QString &body) const
    {
        // The function wrapper lets the body use return and keeps its const names local, so the
        // same script can run again without a redeclaration error. The body returns an object, if
        // only {}, to match the result type.
        return window->LibraryPage()->ExecuteJavaScriptSync(u"(function () { "_s + body + u" })()"_s);
    }
    /// The texts of a category's rows: the name cell (after the kind in the trash), or the
    /// whole row of a notification.
    QStringList rowNames(const QString &category) const
    {
        // A row's name is child 0, or child 1 in the trash, where the kind comes first. A note
        // without child elements has no such cell, so its whole text is taken.
        const QJsonObject answer = run(
            u"return { names: Array.from(document.querySelectorAll('#%1 .row:not(.heading), #%1 .note'))"
            u".map(function (row) { const cell = row.children[%2];"
            u" return (cell || row).textContent; }) };"_s.arg(
                category, category == u"trash"_s ? u"1"_s : u"0"_s));
        QStringList names;
        for (const QJsonValue &name : answer.value(u"names"_s).toArray())
            names << name.toString();
        return names;
    }
    /// Clicks the element the selector finds within the row that shows the name.
    void click(const QString &category, const QString &name, const QString &selector = {}) const
    {
        // Picks the first row whose text contains the name anywhere, so the name must be distinct:
        // doc 1 would also match doc 10. The three-argument arg substitutes in one pass, so a %1
        // inside a name is left alone. An empty selector becomes '', which is false in JavaScript,
        // and the row itself is clicked.
        const QJsonObject answer = run(
            u"const rows = Array.from(document.querySelectorAll('#%1 .rows .row'));"
            u"const row = rows.find(function (r) { return r.textContent.indexOf(%2) >= 0; });"
            u"if (!row) return { clicked: false };"
            u"(%3 ? row.querySelector(%3) : row).click(); return { clicked: true };"_s.arg(
                category, quoted(name), selector.isEmpty() ? u"''"_s : quoted(selector)));
        EXPECT_TRUE(answer.value(u"clicked"_s).toBool()) << name.toStdString();
    }
    static QString quoted(const QString &text)
    {
        // JSON escaping gives a valid JavaScript literal even for text with quotes or backslashes.
        // QJsonDocument takes an array or an object, so the text is wrapped and the brackets are
        // cut off again: talk becomes ["talk"], then "talk".
        const QByteArray json = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
        return QString::fromUtf8(json.mid(1, json.size() - 2));
    }
};

TEST_F(LibraryPage, shows_names_as_text_and_a_click_opens_the_document)
{
    LogCapture log;
    // If the page parsed the name as HTML, the image would fail to load and its onerror would post
    // a newAction message.
    const QString evil = u"<img src=x onerror=postTavuMessage({name:'newAction',id:'new-document'})>.qixntr"_s;
    const QString evilFile = writeFile(evil);
    ASSERT_TRUE(library->documents().addDocumentFile(evilFile, {}));
    openPage();
    LibraryDatabaseWindow::addNotification(window.get(), u"[preferences] <b>log.level</b> is set"_s);
    ASSERT_TRUE(waitForDrawn(2));

    const QStringList names = rowNames(u"docs"_s);
    EXPECT_EQ(names.size(), 2);
    EXPECT_TRUE(names.contains(evil)) << names.join(u", "_s).toStdString();
    // Parsed as markup, the note would have a b element as child 0 and rowNames would return
    // log.level alone.
    EXPECT_EQ(rowNames(u"notes"_s), QStringList{u"[preferences] <b>log.level</b> is set"_s});
    const QJsonObject markup
        = run(u"return { img: document.querySelectorAll('img').length, "
              u"b: document.querySelectorAll('b').length };"_s);
    // The default of -1 makes a missing answer fail instead of passing as 0.
    EXPECT_EQ(markup.value(u"img"_s).toInt(-1), 0);
    EXPECT_EQ(markup.value(u"b"_s).toInt(-1), 0);

    click(u"docs"_s, evil);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !host.calls.isEmpty(); }, LoadTimeoutMs));
    EXPECT_EQ(host.calls, QStringList{u"open "_s + evilFile + u" recent"_s})
        << "the name's markup never ran";
    EXPECT_EQ(log.countContaining(u"ERROR"_s), 0) << log.lines().join(u'\n').toStdString();
}

TEST_F(LibraryPage, records_move_to_the_trash_and_back_and_the_trash_empties)
{
    openPage();
    EXPECT_EQ(rowNames(u"docs"_s), QStringList{u"talk.qixntr"_s});
    EXPECT_EQ(rowNames(u"media"_s), QStringList{u"talk.wav"_s});
    EXPECT_EQ(rowNames(u"trans"_s), QStringList{u"talk.wav"_s});
    EXPECT_TRUE(rowNames(u"trash"_s).isEmpty());

    click(u"docs"_s, u"talk.qixntr"_s, u"[data-action=trash]"_s);
    click(u"trans"_s, u"talk.wav"_s, u"[data-action=trash]"_s);
    ASSERT_TRUE(QTest::qWaitFor([this] { return rowNames(u"trash"_s).size() == 2; }, LoadTimeoutMs));
    EXPECT_TRUE(rowNames(u"docs"_s).isEmpty());
    EXPECT_TRUE(rowNames(u"trans"_s).isEmpty());

    click(u"trash"_s, u"talk.qixntr"_s, u"[data-action=restore]"_s);
    ASSERT_TRUE(QTest::qWaitFor([this] { return rowNames(u"docs"_s).size() == 1; }, LoadTimeoutMs));

    // The answer is queued before the click because emptying asks for confirmation. The document
    // has been restored by then, so the transcript's job is what goes, leaving no jobs and one
    // document.
    dialogs.addAnswer(DialogAnswer::Action);
    run(u"document.getElementById('emptyTrash').click(); return {};"_s);
    ASSERT_TRUE(QTest::qWaitFor([this] { return rowNames(u"trash"_s).isEmpty(); }, LoadTimeoutMs));
    EXPECT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(library->jobs().getAll()->size(), 0);
    EXPECT_EQ(rowNames(u"docs"_s), QStringList{u"talk.qixntr"_s});
}

TEST_F(LibraryPage, a_long_list_shows_the_rows_that_scroll_into_view)
{
    for (int i = 0; i < 349; ++i)
        ASSERT_TRUE(library->documents().addDocumentFile(writeFile(u"doc %1.qixntr"_s.arg(i)), {}));
    openPage();
    ASSERT_TRUE(waitForDrawn(350));
    // An element that is not laid out has no client rectangles, so this tells rows that merely
    // exist in the page from rows that are rendered.
    const QString lastRowShown
        = u"const rows = document.querySelectorAll('#docs .row:not(.heading)');"
          u"return { rows: rows.length, shown: rows[rows.length - 1].getClientRects().length > 0,"
          u" first: rows[0].getClientRects().length > 0 };"_s;
    QJsonObject state = run(lastRowShown);
    EXPECT_EQ(state.value(u"rows"_s).toInt(), 350);
    EXPECT_TRUE(state.value(u"first"_s).toBool());
    EXPECT_FALSE(state.value(u"shown"_s).toBool()) << "far rows wait";

    run(u"const list = document.querySelector('#docs .rows');"
        u"list.scrollTop = list.scrollHeight; return {};"_s);
    EXPECT_TRUE(QTest::qWaitFor([&] { return run(lastRowShown).value(u"shown"_s).toBool(); },
                                LoadTimeoutMs));
    // At 30 pixels a row, 350 rows must give 10500, even while some are not laid out; otherwise
    // the scroll range would change as batches appear.
    const QJsonObject height = run(
        u"const list = document.querySelector('#docs .rows');"
        u"return { scroll: list.scrollHeight, rows: 350 * 30 };"_s);
    EXPECT_EQ(height.value(u"scroll"_s).toInt(), height.value(u"rows"_s).toInt())
        << "the batches that wait keep the height of their rows";
}

TEST_F(LibraryPage, takes_the_three_categories_and_ignores_others)
{
    openPage();
    const auto category = [this] { return drawState().value(u"category"_s).toString(); };
    EXPECT_EQ(category(), u"docs"_s);
    for (const QString &name : {u"media"_s, u"trans"_s, u"nonsense"_s, u"docs"_s}) {
        window->showCategory(name);
        // nonsense follows trans in the list, so the page must still be on trans; the docs entry
        // after it needs a real change.
        const QString expected = name == u"nonsense"_s ? u"trans"_s : name;
        EXPECT_TRUE(QTest::qWaitFor([&] { return category() == expected; }, LoadTimeoutMs))
            << name.toStdString();
    }
}

} // namespace
