# Parsing side of the transcript folder: the time-code scanner, time spans, caption records and
# the time-code adjuster.
qix_core_library(transcript
    SOURCES
        captionsdom.cpp captionsdom.h
        texttimecode.cpp texttimecode.h
        timecodeadjuster.cpp timecodeadjuster.h
        timecodeformatsource.h
        timerecord.cpp timerecord.h
        timespansorter.cpp timespansorter.h
        transcriptdom.cpp transcriptdom.h
        transcriptparser.cpp transcriptparser.h
        transcriptparsertarget.h
        transcripttimespan.cpp transcripttimespan.h
    DEPENDS qixcore_timecode qixcore_base
)
