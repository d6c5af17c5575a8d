// SPDX-License-Identifier: GPL-3.0-or-later
#include "log_workbook.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <dlfcn.h>

namespace klingenmass {

namespace {

using WriteFunction = int (*)(const ComparisonLog *, const char *, const char *);

constexpr const char *kModuleFile = "klingenmass-workbook.so";

// Installed in the package's own library folder, found from the program's
// /usr/bin; a build finds it through its run path instead.
WriteFunction LoadWriter()
{
    const QString installed = QDir(QCoreApplication::applicationDirPath())
                                  .filePath(QStringLiteral("../" KLINGENMASS_INSTALLED_MODULE_DIR "/") +
                                            QLatin1String(kModuleFile));
    void *module = dlopen(QFile::encodeName(installed).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!module)
        module = dlopen(kModuleFile, RTLD_NOW | RTLD_LOCAL);
#ifdef KLINGENMASS_SANITIZED_MODULE_DIR
    // Under the sanitizers dlopen is called from their run-time library, whose
    // run path is not the program's, so such a build names the folder itself.
    if (!module)
        module = dlopen(
            QFile::encodeName(
                QDir(QStringLiteral(KLINGENMASS_SANITIZED_MODULE_DIR)).filePath(QLatin1String(kModuleFile)))
                .constData(),
            RTLD_NOW | RTLD_LOCAL);
#endif
    if (!module)
        return nullptr;
    return reinterpret_cast<WriteFunction>(dlsym(module, "klingenmass_write_workbook"));
}

} // namespace

WorkbookResult WriteWorkbook(const ComparisonLog &log, const std::string &path,
                             const std::string &scratchFolder)
{
    // Loaded once and kept: the program writes many workbooks in its life.
    static const WriteFunction write = LoadWriter();
    if (!write)
        return WorkbookResult::WriterMissing;
    return static_cast<WorkbookResult>(write(&log, path.c_str(), scratchFolder.c_str()));
}

} // namespace klingenmass
