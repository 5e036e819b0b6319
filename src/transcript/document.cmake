# Document side of the transcript folder: the open document and its model, the transcript
# content, the media reference, the file back ends and the automatic backups.
qix_core_library(document
    SOURCES
        appdocumentpreferences.cpp appdocumentpreferences.h
        dataformatstore.cpp dataformatstore.h
        documentbackups.cpp documentbackups.h
        documentdataformat.h
        documentdialogs.cpp documentdialogs.h
        documentpreferences.cpp documentpreferences.h
        documentservices.h
        filebackend.cpp filebackend.h
        filebackendversion2.cpp filebackendversion2.h
        filebackendversion3.cpp filebackendversion3.h
        mediareference.cpp mediareference.h
        qzdocument.cpp qzdocument.h
        savedfiledescription.cpp savedfiledescription.h
        transcriptcontent.cpp transcriptcontent.h
        transcriptdocument.cpp transcriptdocument.h
    DEPENDS qixcore_transcript qixcore_storage qixcore_timecode qixcore_util qixcore_base
)

# The backups window, the media-reference inspector and the document's dialogs over the
# common dialogs.
qix_gui_library(document
    SOURCES
        gui/backupwindow.cpp gui/backupwindow.h
        gui/debugmediafilereferencedialog.cpp gui/debugmediafilereferencedialog.h
        gui/transcripttextarea.cpp gui/transcripttextarea.h
        gui/utilitydocumentdialogs.cpp gui/utilitydocumentdialogs.h
    DEPENDS qixcore_document qixcore_media qixgui_base qixgui_controls
)
