qix_add_test(tst_transcript LINK qixcore_transcript
    SOURCES
        tst_captionsdom.cpp
        tst_timecodeadjuster.cpp
        tst_transcriptdom.cpp
        tst_transcriptparser.cpp
)
