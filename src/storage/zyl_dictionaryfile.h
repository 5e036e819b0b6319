#pragma once

#include "base/result.h"
#include "storage/dictionary.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

namespace Qix {

class TestResults;

/// Reads and writes a dictionary as UTF-8 text with one "key=value" line per entry: the form of
/// transcript documents and their backups on disk. Keys and values are escaped ("\/", "\e",
/// "\r", "\n") so that the first "=" of a line always ends the key; every value reads back as
/// text. Also holds the locale-free number forms those files use. Holds no state; make one,
/// use it for one load or save, drop it.
class ZYL_DictionaryFile
{
public:
    enum class Order {
        AsStored, ///< the dictionary's own order
        Sorted,   ///< ascending by key, letter case ignored (documents are saved so)
    };

    virtual ~ZYL_DictionaryFile();

    /// Adds the file's entries to the dictionary as texts, a later line replacing an earlier
    /// entry of the same key; other entries stay. CR LF, LF and CR all end a line; every U+FEFF
    /// is dropped. Fails with NotFound, AccessDenied or IoError for a file that cannot be read
    /// and InvalidInput for one that is not UTF-8 text; the dictionary is unchanged then.
    virtual Result<void> load(Dictionary &dictionary, const QString &file);
    /// load() of content already read.
    Result<void> loadData(Dictionary &dictionary, const QByteArray &data);

    /// Writes every entry to the file, replacing what it held (the caller writes to the
    /// temporary file of a SafeFileSwapper). A failed write leaves the file partly written.
    virtual Result<void> save(const Dictionary &dictionary, const QString &file, Order order);
    /// Writes the entries through SafeFileSwapper, so the file holds the old or the new content.
    Result<void> saveReplacing(const Dictionary &dictionary, const QString &file, Order order);
    /// The bytes save() writes: lines ended by LF (CR LF on Windows), no byte-order mark.
    QByteArray toData(const Dictionary &dictionary, Order order);

    /// Exact decimal digits for the whole 64-bit range.
    static QString integerToString(qint64 value);
    /// At most six decimals, "." as the point whatever the locale, no digit before the point
    /// when the integer part is 0, the point always, no trailing zeros: 0.5 ".5", 123456
    /// "123456.", -100.25 "-100.25". Zero is "0."; NaN and infinities are "nan", "inf", "-inf".
    static QString doubleToString(double value);
    /// The number the text begins with (after blanks; "." is the point, no exponent); 0 when
    /// it begins with none.
    static double stringToDouble(const QString &text);
    /// The number the text begins with, truncated toward zero, exact over the 64-bit range and
    /// held at its ends beyond it.
    static qint64 stringToInteger(const QString &text);
    /// The decimal separator of the user's number format.
    static QString localeDecimal();
    static bool doubleRoundTrip(double value);
    static bool integerRoundTrip(qint64 value);
    /// Self test: records whether 0.5, -100.25 and 123456 survive doubleToString and
    /// stringToDouble, and 5 and -1 integerToString and stringToInteger.
    static void testSuite(TestResults &results);

protected:
    virtual QString decode(const QString &text);
    virtual QString encode(const QString &text);
    /// Integers and doubles in the forms above, anything else by its standard text form.
    virtual QString toString(const QVariant &value);
};

} // namespace Qix
