// Pictures of a real video's frames through the grabber's own paused player.
#include "media/gui/framegrabber.h"

#include "media/generatedvideo.h"

#include <QFile>
#include <QImage>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>

using namespace Qix;
using namespace Qt::StringLiterals;

namespace {

// Every answer of a grabber, in the order they came.
struct Answers
{
    // The two lists grow together, so an index stands for the same answer in both. A request
    // without a picture adds a null image and does not shift the later ones.
    explicit Answers(FrameSource &source)
    {
        QObject::connect(&source, &FrameSource::frameReady, &context,
                         [this](const TimeCode &time, const QVariant &picture) {
                             times << time.getSeconds();
                             pictures << picture.value<QImage>();
                         });
    }
    // Receives the connection, so that it is cut when this object goes; the lambda would otherwise
    // write to lists that no longer exist.
    QObject context;
    QList<double> times;
    QList<QImage> pictures;
};

class Grabbing : public testing::Test
{
protected:
    void SetUp() override
    {
        // An empty path means that no video could be made. Skipping in SetUp keeps the test body
        // from running.
        if (video.mp4.isEmpty())
            GTEST_SKIP() << "ffmpeg with an H.264 encoder is not installed";
    }

    // Made once for all the tests here.
    static FourSecondVideo &made()
    {
        // A local static is built at the first call and kept until the program ends, so the
        // encoding is paid for once.
        static FourSecondVideo v;
        return v;
    }
    const FourSecondVideo &video = made();
};

} // namespace

TEST_F(Grabbing, every_second_gives_the_frame_shown_then_and_the_end_the_last_one)
{
    FrameGrabber grabber(QUrl::fromLocalFile(video.mp4));
    Answers answers(grabber);
    // All six are requested before any event is processed. In a four-second video, 4 is the very
    // end and 5 lies beyond it.
    for (int second = 0; second <= 5; ++second)
        grabber.requestFrame(TimeCode::fromSeconds(second));
    EXPECT_TRUE(answers.pictures.isEmpty()) << "never inside the request";
    ASSERT_TRUE(waitFor([&] { return answers.pictures.size() == 6; }, 60000));
    EXPECT_EQ(answers.times, (QList<double>{0, 1, 2, 3, 4, 5})) << "in order";

    for (int second = 0; second < 4; ++second) {
        const QImage &picture = answers.pictures.at(second);
        ASSERT_EQ(picture.size(), QSize(320, 240)) << second;
        // Encoding changes the pixels, so no exact match is asked for: the picture must be closer
        // to the frame of its own second than to a neighbour's. Second 3 is compared with 2, as 4
        // is already the end.
        const double here = imageDistance(picture, video.frameAt(second));
        const double away = imageDistance(picture, video.frameAt(second == 3 ? 2 : second + 1));
        EXPECT_LT(here, away) << "at " << second << " s";
        EXPECT_GT(imageDistance(picture, answers.pictures.at(second + 1)), 1.0)
            << "neighbours differ at " << second;
    }
    const QImage &end = answers.pictures.at(4);
    // Second 4 has no frame of its own, so its picture is measured against one just before the end
    // and one a second earlier.
    EXPECT_LT(imageDistance(end, video.frameAt(3.96)), imageDistance(end, video.frameAt(2.96)))
        << "the end takes the last frame";
    EXPECT_TRUE(answers.pictures.at(5).isNull()) << "past the end";
}

TEST_F(Grabbing, times_count_from_the_media_start_and_repeat_without_moving)
{
    // With a media start of 10, a request for 11 means 1 second into the file, and 9 falls 1
    // second before its beginning.
    FrameGrabber grabber(QUrl::fromLocalFile(video.mp4), TimeCode::fromSeconds(10));
    Answers answers(grabber);
    for (double seconds : {11.0, 11.0, 9.0})
        grabber.requestFrame(TimeCode::fromSeconds(seconds));
    ASSERT_TRUE(waitFor([&] { return answers.pictures.size() == 3; }, 60000));
    const QImage &first = answers.pictures.at(0);
    EXPECT_LT(imageDistance(first, video.frameAt(1)), imageDistance(first, video.frameAt(2)));
    EXPECT_EQ(answers.pictures.at(1), first) << "a second request for the same time";
    EXPECT_TRUE(answers.pictures.at(2).isNull()) << "before the media's start";
}

TEST_F(Grabbing, what_gives_no_picture_still_answers_every_request)
{
    const QString damaged = video.dir.filePath(u"damaged.mp4"_s);
    QFile file(damaged);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(4096, 'x'));
    file.close();
    GeneratedMedia audio;
    QStringList sources = {damaged, video.dir.filePath(u"missing.mp4"_s)};
    // The audio case joins only if the sound file could be made; it opens properly but has no
    // picture to give.
    if (!audio.wav.isEmpty())
        sources << audio.wav;
    for (const QString &source : sources) {
        FrameGrabber grabber(QUrl::fromLocalFile(source));
        Answers answers(grabber);
        grabber.requestFrame(TimeCode::fromSeconds(0));
        // The second request shows that a failure on the first does not hold up the queue.
        grabber.requestFrame(TimeCode::fromSeconds(1));
        ASSERT_TRUE(waitFor([&] { return answers.pictures.size() == 2; }, 30000))
            << source.toStdString();
        EXPECT_TRUE(answers.pictures.at(0).isNull());
        EXPECT_TRUE(answers.pictures.at(1).isNull());
    }

    FrameGrabber hurried(QUrl::fromLocalFile(video.mp4));
    // The video is the same one that gives pictures above, so a null answer here comes from the
    // limit.
    hurried.setTimeLimit(1);
    Answers late(hurried);
    hurried.requestFrame(TimeCode::fromSeconds(1));
    ASSERT_TRUE(waitFor([&] { return late.pictures.size() == 1; }, 30000));
    EXPECT_TRUE(late.pictures.first().isNull()) << "nothing within the time limit";
}

TEST_F(Grabbing, a_receiver_may_delete_the_grabber_in_its_answer)
{
    auto grabber = std::make_unique<FrameGrabber>(QUrl::fromLocalFile(video.mp4));
    int answered = 0;
    // The grabber is sender and receiver at once, and reset() destroys it while its own signal is
    // still being delivered.
    QObject::connect(grabber.get(), &FrameSource::frameReady, grabber.get(),
                     [&](const TimeCode &, const QVariant &) {
                         ++answered;
                         grabber.reset();
                     });
    grabber->requestFrame(TimeCode::fromSeconds(1));
    grabber->requestFrame(TimeCode::fromSeconds(2));
    ASSERT_TRUE(waitFor([&] { return !grabber; }, 60000));
    // Lets anything still pending arrive after the deletion; the second request must not add
    // another answer.
    QCoreApplication::processEvents();
    EXPECT_EQ(answered, 1);
}
