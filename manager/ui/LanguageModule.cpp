/*
 * Loads a language library and serves the texts, menus, accelerators, toolbars, dialogs and images
 * held in its Qt resources. Load comes first: it finds the resource root the library registered,
 * then reads the string table and menus.json into maps keyed by number. The lookups by number
 * afterwards answer from those maps, with an empty value for an unknown number, while dialogs and
 * images are read from the resources when asked for. SupportedLanguageOf stands apart and asks a
 * library for its language name without keeping it.
 */
#include "manager/ui/LanguageModule.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUiLoader>
#include <QWidget>

#include "platform/MessageFormat.h"

namespace trevlo {
namespace {

// A missing file and an empty one look the same to the caller: an empty array.
QByteArray ReadResource(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return QByteArray();
  return file.readAll();
}

// "\n", "\t" and "\\" of a string table line.
QString Unescape(const QString& text) {
  QString out;
  out.reserve(text.size());
  // Goes left to right and takes a backslash together with the character after it, so two
  // backslashes followed by n give one backslash and an n, not a line break. A backslash at the
  // very end, or before another character, is kept as it stands.
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] != '\\' || i + 1 == text.size()) {
      out += text[i];
      continue;
    }
    const QChar next = text[++i];
    if (next == 'n') out += '\n';
    else if (next == 't') out += '\t';
    else if (next == '\\') out += '\\';
    else out += QStringLiteral("\\") + next;
  }
  return out;
}

// Calls itself for the items of a popup, so menus may nest. A popup takes its text from "popup"
// and has id 0, whatever id the file gives.
std::vector<CMenuItem> ParseItems(const QJsonArray& array) {
  std::vector<CMenuItem> items;
  for (const QJsonValue& value : array) {
    const QJsonObject object = value.toObject();
    CMenuItem item;
    item.separator = object.value("separator").toBool();
    item.id = object.value("id").toInt();
    item.text = object.contains("popup") ? object.value("popup").toString() : object.value("text").toString();
    if (object.contains("popup")) {
      item.id = 0;
      item.items = ParseItems(object.value("items").toArray());
    }
    items.push_back(std::move(item));
  }
  return items;
}

// A loader that builds a template's top widget into a widget that exists.
class CIntoLoader final : public QUiLoader {
 public:
  explicit CIntoLoader(QWidget* target) : m_target(target) {}
  // The first widget asked for without a parent is the template's top one; the target is handed
  // out in its place and className is ignored. Clearing m_target makes sure it is given out once,
  // and child widgets are created as usual.
  QWidget* createWidget(const QString& className, QWidget* parent, const QString& name) override {
    if (parent == nullptr && m_target != nullptr) {
      QWidget* target = m_target;
      m_target = nullptr;
      target->setObjectName(name);
      return target;
    }
    return QUiLoader::createWidget(className, parent, name);
  }

 private:
  QWidget* m_target;
};

// The top-level entries of the resource system.
QStringList ResourceRoots() { return QDir(":/").entryList(); }

}  // namespace

CLanguageModule::~CLanguageModule() {
  // The module stays loaded until the process ends: widgets and pixmaps made
  // from its resources may outlive this object.
  if (m_library) m_library->setLoadHints(QLibrary::PreventUnloadHint);
}

bool CLanguageModule::Load(const QString& path, QString* error) {
  // Must be taken before the load, because the module's root is recognised as the entry that was
  // not there earlier.
  const QStringList before = ResourceRoots();
  auto library = std::make_unique<QLibrary>(path);
  library->setLoadHints(QLibrary::PreventUnloadHint);
  if (!library->load()) {
    if (error) *error = library->errorString();
    return false;
  }
  // The root the load added; when the library was loaded already (the
  // language dialog looks at every module), the one named after the file.
  QString root;
  for (const QString& entry : ResourceRoots())
    if (!before.contains(entry)) root = entry;
  // For a path ending in "TrevloLangX.dll" the root looked for is "TrevloLangX". It counts only if
  // it was registered before the load.
  if (root.isEmpty() && before.contains(QFileInfo(path).completeBaseName())) root = QFileInfo(path).completeBaseName();
  if (root.isEmpty()) {
    if (error) *error = QStringLiteral("%1 holds no resources").arg(path);
    return false;
  }
  // The members are set before anything is read: ResourcePath builds on m_root, and the readers'
  // error texts name m_fileName.
  m_library = std::move(library);
  m_fileName = QFileInfo(path).fileName();
  m_root = QStringLiteral(":/") + root + QStringLiteral("/");
  const QJsonObject info = QJsonDocument::fromJson(ReadResource(ResourcePath("module.json"))).object();
  // Left empty when module.json is missing or names no locale; that alone does not fail the load.
  m_locale = info.value("locale").toString();
  if (!ReadStrings(error) || !ReadMenus(error)) {
    m_root.clear();
    return false;
  }
  return true;
}

QString CLanguageModule::ResourcePath(const QString& file) const { return m_root + file; }

// Each line is a number, a tab and the text. Empty lines, lines starting with # and lines without
// a valid number are passed over, and a number met twice keeps its last text.
bool CLanguageModule::ReadStrings(QString* error) {
  const QByteArray bytes = ReadResource(ResourcePath("strings.txt"));
  if (bytes.isEmpty()) {
    if (error) *error = QStringLiteral("%1 has no string table").arg(m_fileName);
    return false;
  }
  for (const QString& line : QString::fromUtf8(bytes).split('\n')) {
    if (line.isEmpty() || line.startsWith('#')) continue;
    const qsizetype tab = line.indexOf('\t');
    bool number = false;
    const int id = line.left(tab).toInt(&number);
    // The test for a tab is needed beside the one for a number: without a tab, left(-1) returns
    // the whole line, so a line holding just "1043" would read as a valid number.
    if (tab < 0 || !number) continue;
    QString text = line.mid(tab + 1);
    // Splitting at the line feed leaves the carriage return of a Windows line ending on the text.
    if (text.endsWith('\r')) text.chop(1);
    m_strings[id] = Unescape(text);
  }
  return true;
}

// Fails only when menus.json does not hold a JSON object. A section absent from it reads as an
// empty object and simply adds nothing. The keys are numbers written as strings, and toInt turns a
// key that is not a number into 0.
bool CLanguageModule::ReadMenus(QString* error) {
  QJsonParseError parse{};
  const QJsonDocument document = QJsonDocument::fromJson(ReadResource(ResourcePath("menus.json")), &parse);
  if (!document.isObject()) {
    if (error) *error = QStringLiteral("%1: menus.json: %2").arg(m_fileName, parse.errorString());
    return false;
  }
  const QJsonObject menus = document.object().value("menus").toObject();
  for (auto it = menus.begin(); it != menus.end(); ++it) m_menus[it.key().toInt()] = ParseItems(it.value().toArray());
  const QJsonObject tables = document.object().value("accelerators").toObject();
  for (auto it = tables.begin(); it != tables.end(); ++it) {
    std::vector<CAccelerator>& table = m_accelerators[it.key().toInt()];
    for (const QJsonValue& value : it.value().toArray())
      table.push_back({QKeySequence(value.toObject().value("key").toString(), QKeySequence::PortableText),
                       value.toObject().value("id").toInt()});
  }
  const QJsonObject toolbars = document.object().value("toolbars").toObject();
  for (auto it = toolbars.begin(); it != toolbars.end(); ++it) {
    CToolbarLayout& toolbar = m_toolbars[it.key().toInt()];
    for (const QJsonValue& value : it.value().toObject().value("buttons").toArray())
      toolbar.buttons.push_back(value.toInt());
    // The picture is read right here, so m_root must already be set.
    toolbar.bitmap = Bitmap(it.value().toObject().value("bitmap").toInt());
  }
  return true;
}

// Calls a function the library exports under this plain name. The cast cannot be checked, so the
// export must take no arguments and return a UTF-8 string ending in zero. Without a library or the
// export the name is empty.
QString CLanguageModule::DisplayName() const {
  if (!m_library) return QString();
  using Function = const char* (*)();
  const auto function = reinterpret_cast<Function>(m_library->resolve("GetSupportedLanguage"));
  return function ? QString::fromUtf8(function()) : QString();
}

QString CLanguageModule::String(int id) const {
  const auto it = m_strings.find(id);
  return it == m_strings.end() ? QString() : it->second;
}

// The inserts go through std::string because FormatInserts works on it; an unknown id formats an
// empty text.
QString CLanguageModule::Format(int id, const QStringList& arguments) const {
  std::vector<std::string> inserts;
  for (const QString& argument : arguments) inserts.push_back(argument.toStdString());
  return QString::fromStdString(FormatInserts(String(id).toStdString(), inserts));
}

std::vector<int> CLanguageModule::StringIds() const {
  std::vector<int> ids;
  for (const auto& [id, text] : m_strings) ids.push_back(id);
  return ids;
}

std::vector<CMenuItem> CLanguageModule::Menu(int id) const {
  const auto it = m_menus.find(id);
  return it == m_menus.end() ? std::vector<CMenuItem>() : it->second;
}

std::vector<CAccelerator> CLanguageModule::Accelerators(int id) const {
  const auto it = m_accelerators.find(id);
  return it == m_accelerators.end() ? std::vector<CAccelerator>() : it->second;
}

CToolbarLayout CLanguageModule::Toolbar(int id) const {
  const auto it = m_toolbars.find(id);
  return it == m_toolbars.end() ? CToolbarLayout() : it->second;
}

// Builds a new widget tree from the template, or returns null when there is no such dialog. With a
// null parent the caller owns the result.
QWidget* CLanguageModule::LoadDialog(int id, QWidget* parent) const {
  QFile file(ResourcePath(QStringLiteral("dialogs/%1.ui").arg(id)));
  if (!file.open(QIODevice::ReadOnly)) return nullptr;
  QUiLoader loader;
  return loader.load(&file, parent);
}

// Fills an existing widget instead of making a new one. True means the loader returned the target
// itself as the top widget; a template that fails to load gives false.
bool CLanguageModule::LoadDialogInto(int id, QWidget* target) const {
  QFile file(ResourcePath(QStringLiteral("dialogs/%1.ui").arg(id)));
  if (!file.open(QIODevice::ReadOnly)) return false;
  CIntoLoader loader(target);
  return loader.load(&file) == target;
}

// An SVG wins over a PNG of the same number; with neither the pixmap is null.
QPixmap CLanguageModule::Image(const QString& folder, int id) const {
  for (const char* suffix : {".svg", ".png"}) {
    const QString path = ResourcePath(QStringLiteral("%1/%2%3").arg(folder).arg(id).arg(suffix));
    if (QFile::exists(path)) return QPixmap(path);
  }
  return QPixmap();
}

// Same order of suffixes as Image, but the icon is made from the file itself rather than from a
// pixmap of one size.
QIcon CLanguageModule::Icon(int id) const {
  for (const char* suffix : {".svg", ".png"}) {
    const QString path = ResourcePath(QStringLiteral("icons/%1%2").arg(id).arg(suffix));
    if (QFile::exists(path)) return QIcon(path);
  }
  return QIcon();
}

QPixmap CLanguageModule::Bitmap(int id) const { return Image(QStringLiteral("bitmaps"), id); }

QString SupportedLanguageOf(const QString& path) {
  QLibrary library(path);
  if (!library.load()) return QString();
  using Function = const char* (*)();
  const auto function = reinterpret_cast<Function>(library.resolve("GetSupportedLanguage"));
  // The text is copied into a QString before unload, as the returned pointer may lie in the
  // library's own memory. Unloading does not take away a module that another QLibrary still holds,
  // such as the language in use.
  QString name = function ? QString::fromUtf8(function()) : QString();
  library.unload();
  return name;
}

}  // namespace trevlo
