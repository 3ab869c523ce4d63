# Build speed: the compiler cache when the machine has it, precompiled Qt, standard and test
# headers, and a faster linker when one is installed. Nothing here changes what is built.

# ccache with the settings precompiled headers need (see its manual).
find_program(KIRNO_CCACHE ccache)
if(KIRNO_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
    set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env
        CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
        ${KIRNO_CCACHE})
endif()

# kirno_uncached_sources(LIBRARY SOURCES...): sources that expand __DATE__ or __TIME__. With
# the sloppiness above the cache could hand back an object of an earlier compile, so they are
# compiled on their own, without the cache; they include nothing of the project but their
# own folder's headers.
function(kirno_uncached_sources target)
    set(objects ${target}_uncached)
    add_library(${objects} OBJECT ${ARGN})
    target_include_directories(${objects} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
    set_target_properties(${objects} PROPERTIES CXX_COMPILER_LAUNCHER "")
    target_sources(${target} PRIVATE $<TARGET_OBJECTS:${objects}>)
endfunction()

# The Qt and standard headers everything includes; the database layer adds ODBC's, which
# nothing above it may see.
set(KIRNO_CORE_PRECOMPILED_HEADERS
    <QDate> <QDateTime> <QMap> <QObject> <QString> <QStringList> <QVariant> <QVector>
    <algorithm> <functional> <initializer_list> <memory> <stdexcept> <string> <vector>)
set(KIRNO_DB_PRECOMPILED_HEADERS ${KIRNO_CORE_PRECOMPILED_HEADERS} <sql.h> <sqlext.h>)
# The core ones and the Qt widgets that the toolkit and every window include.
set(KIRNO_UI_PRECOMPILED_HEADERS ${KIRNO_CORE_PRECOMPILED_HEADERS}
    <QAbstractTableModel> <QApplication> <QBoxLayout> <QCheckBox> <QComboBox> <QDialog>
    <QFormLayout> <QGridLayout> <QGroupBox> <QHeaderView> <QLabel> <QLineEdit> <QPointer>
    <QPushButton> <QTableView> <QTimer> <QWidget>)
# The tests add GoogleTest and QTest.
set(KIRNO_TEST_PRECOMPILED_HEADERS ${KIRNO_UI_PRECOMPILED_HEADERS} <QTest> <gtest/gtest.h>)

# lld links a test program in a fifth of the time of the default linker, and every change
# to a window relinks the program and every test program.
find_program(KIRNO_LLD ld.lld)
if(KIRNO_LLD)
    add_link_options(-fuse-ld=lld)
endif()
