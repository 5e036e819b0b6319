# Edits a document with automatic backups on until it is killed.
add_executable(tst_document_backupchild backupchild.cpp)
target_compile_options(tst_document_backupchild PRIVATE ${QIX_WARNINGS})
target_link_libraries(tst_document_backupchild PRIVATE qixcore_document)

qix_add_test(tst_document GUI LINK qixcore_document qixgui_document qixcore_util
    SOURCES
        documenttesting.h
        tst_backup.cpp
        tst_backupwindow.cpp
        tst_document.cpp
        tst_documentmodel.cpp
        tst_mediareference.cpp
        tst_mediareferenceinspector.cpp
)
add_dependencies(tst_document tst_document_backupchild)
target_compile_definitions(tst_document PRIVATE
    BACKUP_CHILD_PATH="$<TARGET_FILE:tst_document_backupchild>")
