/*
 * Holds the agent's texts in four languages and looks them up by number. The constructor settles
 * on one language code; Get then finds that language's table and searches it for the id, and
 * Format and Dialog build on Get. The tables are constant data that all CAgentStrings objects
 * share, and an object keeps only its language. An unknown language falls back to English, while
 * an unknown id gives an empty text.
 */
#include "AgentStrings.h"

#include <array>

#include "platform/MessageFormat.h"

namespace trevlo {

namespace {

// One message. The id is the number callers pass as an IDS_ constant, and the text may hold
// inserts written %1, %2 and so on.
struct Text {
  int id;
  const char* text;
};

// A macro rather than a constant, because the compiler joins neighbouring string literals: the
// closing sentence becomes part of each text that names it. Message 309 has its own shorter ending
// instead.
#define CONTACT_EN "\n\nPlease, contact System Administrator if you encouter this error frequently."
// The four tables hold the same ids, and a new message has to be added to each of them, since Get
// does not look in another language. The number 505 is not used in any of them. The inserts must
// keep their meaning as well: CAgentReports passes them by position, so in 307 %1 is the
// description and %2 the code in each language.
constexpr Text kEnglish[] = {
    {300, "Error while initializing Trevlo Inventory agent." CONTACT_EN},
    {301, "Error while loading Trevlo Inventory settings from Trevlo Inventory database." CONTACT_EN},
    {302, "Error while adding Access Log to Trevlo Inventory database !" CONTACT_EN},
    {303, "Error while loading Softwares Settings from Trevlo Inventory database." CONTACT_EN},
    {304, "Error while retrieving Computer Hardware Informations !" CONTACT_EN},
    {305, "Error while updating Trevlo Inventory database !" CONTACT_EN},
    {306, "UNRECOVERABLE ERROR: CSV File Exception\n\nFile %1: %2 (OS error %3)" CONTACT_EN},
    {307, "UNRECOVERABLE ERROR: DAO Exception\n\n%1 (%2)" CONTACT_EN},
    {308, "UNRECOVERABLE ERROR: DAO Exception\n\n\tSCODE_CODE      =%1\tSCODE_FACILITY  =%2\tSCODE_SEVERITY  =%3\n\tResultFromScode =%4" CONTACT_EN},
    {309, "UNRECOVERABLE ERROR: Trevlo Inventory Agent encounter an exception (%1) !\n\nPlease, contact System Administrator."},
    {500, "Retrieving Logon Informations..."},
    {501, "Retrieving Processes Status..."},
    {502, "Adding Access Log to Trevlo Inventory database..."},
    {503, "Checking if Inventory is needed..."},
    {504, "Loading Softwares Settings from Trevlo Inventory database..."},
    {506, "Retrieving Computer's Logical Drives and Softwares Informations..."},
    {507, "Retrieving  Informations and Softwares for Logical Drive <%1>..."},
    {508, "Retrieving Computer Hardware Informations..."},
    {509, "Updating Trevlo Inventory database..."},
    {510, "Inventory finished."},
    {57344, "Trevlo Inventory Agent Version 2.01"},
};

// The accented letters stand in ordinary char literals here and in the tables below, so saving
// this file in another encoding would change the texts shown.
#define CONTACT_DE "\n\nBitte wenden Sie sich an den Systemadministrator, wenn dieser Fehler häufig auftritt."
// A translation may move an insert within its sentence but not renumber it. Message 308 takes four
// of them, in the order in which ReportDaoException lists them: code, facility, severity and the
// whole value.
constexpr Text kGerman[] = {
    {300, "Fehler beim Initialisieren des Trevlo Inventory Agenten." CONTACT_DE},
    {301, "Fehler beim Laden der Trevlo Inventory Einstellungen aus der Trevlo Inventory Datenbank." CONTACT_DE},
    {302, "Fehler beim Hinzufügen des Zugriffsprotokolls zur Trevlo Inventory Datenbank!" CONTACT_DE},
    {303, "Fehler beim Laden der Softwareeinstellungen aus der Trevlo Inventory Datenbank." CONTACT_DE},
    {304, "Fehler beim Ermitteln der Hardwareinformationen des Computers!" CONTACT_DE},
    {305, "Fehler beim Aktualisieren der Trevlo Inventory Datenbank!" CONTACT_DE},
    {306, "SCHWERER FEHLER: CSV-Dateiausnahme\n\nDatei %1: %2 (Betriebssystemfehler %3)" CONTACT_DE},
    {307, "SCHWERER FEHLER: DAO-Ausnahme\n\n%1 (%2)" CONTACT_DE},
    {308, "SCHWERER FEHLER: DAO-Ausnahme\n\n\tSCODE_CODE      =%1\tSCODE_FACILITY  =%2\tSCODE_SEVERITY  =%3\n\tResultFromScode =%4" CONTACT_DE},
    {309, "SCHWERER FEHLER: Im Trevlo Inventory Agenten ist eine Ausnahme aufgetreten (%1)!\n\nBitte wenden Sie sich an den Systemadministrator."},
    {500, "Anmeldeinformationen werden ermittelt..."},
    {501, "Prozessstatus wird ermittelt..."},
    {502, "Zugriffsprotokoll wird zur Trevlo Inventory Datenbank hinzugefügt..."},
    {503, "Es wird geprüft, ob eine Inventur nötig ist..."},
    {504, "Softwareeinstellungen werden aus der Trevlo Inventory Datenbank geladen..."},
    {506, "Logische Laufwerke und Software des Computers werden ermittelt..."},
    {507, "Informationen und Software von Laufwerk <%1> werden ermittelt..."},
    {508, "Hardwareinformationen des Computers werden ermittelt..."},
    {509, "Trevlo Inventory Datenbank wird aktualisiert..."},
    {510, "Inventur abgeschlossen."},
    {57344, "Trevlo Inventory Agent Version 2.01"},
};

#define CONTACT_FR "\n\nVeuillez contacter l'administrateur système si cette erreur se reproduit fréquemment."
// The tabs and line breaks inside the texts are part of the layout of the message box, so 308
// keeps the same ones as in the other languages.
constexpr Text kFrench[] = {
    {300, "Erreur lors de l'initialisation de l'agent Trevlo Inventory." CONTACT_FR},
    {301, "Erreur lors du chargement des paramètres de Trevlo Inventory depuis la base de données Trevlo Inventory." CONTACT_FR},
    {302, "Erreur lors de l'ajout du journal d'accès à la base de données Trevlo Inventory !" CONTACT_FR},
    {303, "Erreur lors du chargement des paramètres des logiciels depuis la base de données Trevlo Inventory." CONTACT_FR},
    {304, "Erreur lors de la récupération des informations matérielles de l'ordinateur !" CONTACT_FR},
    {305, "Erreur lors de la mise à jour de la base de données Trevlo Inventory !" CONTACT_FR},
    {306, "ERREUR IRRÉCUPÉRABLE : exception de fichier CSV\n\nFichier %1 : %2 (erreur système %3)" CONTACT_FR},
    {307, "ERREUR IRRÉCUPÉRABLE : exception DAO\n\n%1 (%2)" CONTACT_FR},
    {308, "ERREUR IRRÉCUPÉRABLE : exception DAO\n\n\tSCODE_CODE      =%1\tSCODE_FACILITY  =%2\tSCODE_SEVERITY  =%3\n\tResultFromScode =%4" CONTACT_FR},
    {309, "ERREUR IRRÉCUPÉRABLE : l'agent Trevlo Inventory a rencontré une exception (%1) !\n\nVeuillez contacter l'administrateur système."},
    {500, "Récupération des informations d'ouverture de session..."},
    {501, "Récupération de l'état des processus..."},
    {502, "Ajout du journal d'accès à la base de données Trevlo Inventory..."},
    {503, "Vérification de la nécessité d'un inventaire..."},
    {504, "Chargement des paramètres des logiciels depuis la base de données Trevlo Inventory..."},
    {506, "Récupération des lecteurs logiques et des logiciels de l'ordinateur..."},
    {507, "Récupération des informations et des logiciels du lecteur logique <%1>..."},
    {508, "Récupération des informations matérielles de l'ordinateur..."},
    {509, "Mise à jour de la base de données Trevlo Inventory..."},
    {510, "Inventaire terminé."},
    {57344, "Agent Trevlo Inventory Version 2.01"},
};

#define CONTACT_ES "\n\nPóngase en contacto con el administrador del sistema si este error se repite con frecuencia."
// The entries are in ascending order for the reader only; Get compares one id after the other and
// would find them in any order.
constexpr Text kSpanish[] = {
    {300, "Error al inicializar el agente de Trevlo Inventory." CONTACT_ES},
    {301, "Error al cargar la configuración de Trevlo Inventory desde la base de datos de Trevlo Inventory." CONTACT_ES},
    {302, "¡Error al añadir el registro de accesos a la base de datos de Trevlo Inventory!" CONTACT_ES},
    {303, "Error al cargar la configuración de software desde la base de datos de Trevlo Inventory." CONTACT_ES},
    {304, "¡Error al obtener la información de hardware del equipo!" CONTACT_ES},
    {305, "¡Error al actualizar la base de datos de Trevlo Inventory!" CONTACT_ES},
    {306, "ERROR IRRECUPERABLE: excepción de archivo CSV\n\nArchivo %1: %2 (error del sistema %3)" CONTACT_ES},
    {307, "ERROR IRRECUPERABLE: excepción DAO\n\n%1 (%2)" CONTACT_ES},
    {308, "ERROR IRRECUPERABLE: excepción DAO\n\n\tSCODE_CODE      =%1\tSCODE_FACILITY  =%2\tSCODE_SEVERITY  =%3\n\tResultFromScode =%4" CONTACT_ES},
    {309, "ERROR IRRECUPERABLE: ¡el agente de Trevlo Inventory ha encontrado una excepción (%1)!\n\nPóngase en contacto con el administrador del sistema."},
    {500, "Obteniendo la información de inicio de sesión..."},
    {501, "Obteniendo el estado de los procesos..."},
    {502, "Añadiendo el registro de accesos a la base de datos de Trevlo Inventory..."},
    {503, "Comprobando si se necesita un inventario..."},
    {504, "Cargando la configuración de software desde la base de datos de Trevlo Inventory..."},
    {506, "Obteniendo las unidades lógicas y el software del equipo..."},
    {507, "Obteniendo la información y el software de la unidad lógica <%1>..."},
    {508, "Obteniendo la información de hardware del equipo..."},
    {509, "Actualizando la base de datos de Trevlo Inventory..."},
    {510, "Inventario terminado."},
    {57344, "Agente Trevlo Inventory Versión 2.01"},
};

// Ties a language code to its messages and dialog texts. A pointer to the first message does not
// carry the table's length, so count goes with it and bounds the search in Get.
struct LanguageTable {
  const char* code;
  const Text* texts;
  size_t count;
  AgentDialogTexts dialog;
};

// Takes the array by reference, so N is deduced from its type and the count follows the table when
// messages are added. A plain pointer would not compile here.
template <size_t N>
constexpr size_t Count(const Text (&)[N]) { return N; }

// Built at the first call and kept until the program ends, so the references that Find returns
// stay valid. The dialog texts are given by position and must follow the field order of
// AgentDialogTexts. A further language needs a row here and a larger array size: too many rows do
// not compile, while too few leave a null code for Find to compare.
const std::array<LanguageTable, 4>& Languages() {
  static const std::array<LanguageTable, 4> languages = {{
      {"en", kEnglish, Count(kEnglish),
       {"", "Trevlo Inventory.\n\nInventory Tool for Network Managers.",
        "Trevlo Inventory Agent working, please wait...", "Work status...", "&Close"}},
      {"de", kGerman, Count(kGerman),
       {"", "Trevlo Inventory.\n\nInventarwerkzeug für Netzwerkverwalter.",
        "Trevlo Inventory Agent arbeitet, bitte warten...", "Arbeitsstatus...", "&Schließen"}},
      {"fr", kFrench, Count(kFrench),
       {"", "Trevlo Inventory.\n\nOutil d'inventaire pour les gestionnaires de réseau.",
        "L'agent Trevlo Inventory travaille, veuillez patienter...", "État du travail...", "&Fermer"}},
      {"es", kSpanish, Count(kSpanish),
       {"", "Trevlo Inventory.\n\nHerramienta de inventario para administradores de red.",
        "El agente de Trevlo Inventory está trabajando, espere por favor...", "Estado del trabajo...",
        "&Cerrar"}},
  }};
  return languages;
}

// The code must match exactly, case included: "de" finds German, but "DE" or "de_AT" ends at the
// first row. English must therefore stay first in Languages.
const LanguageTable& Find(const std::string& code) {
  for (const LanguageTable& language : Languages())
    if (code == language.code) return language;
  return Languages()[0];
}

}  // namespace

// Keeps the code of the table that was found, not the one asked for: a request for "it" is stored
// as "en". Later lookups by m_language thus find their row directly.
CAgentStrings::CAgentStrings(const std::string& language) : m_language(Find(language).code) {}

// Searches the table from the start, which is enough for some twenty entries. An id that is not
// there gives an empty string, not an error and not the English text, so a message forgotten in
// one table shows up as an empty box or status line.
std::string CAgentStrings::Get(int id) const {
  const LanguageTable& language = Find(m_language);
  for (size_t i = 0; i < language.count; ++i)
    if (language.texts[i].id == id) return language.texts[i].text;
  return std::string();
}

// Serves texts with at most one insert: in English, id 507 with "C:" gives "... for Logical Drive
// <C:>...". Messages with more inserts are fetched with Get and filled in by CAgentReports.
std::string CAgentStrings::Format(int id, const std::string& insert1) const {
  return FormatInserts(Get(id), {insert1});
}

// Works on a copy, so setting the caption leaves the shared table as it is. The caption comes from
// the application title message, which keeps the title in one place per language.
AgentDialogTexts CAgentStrings::Dialog() const {
  AgentDialogTexts texts = Find(m_language).dialog;
  texts.caption = Get(IDS_APP_TITLE);
  return texts;
}

}  // namespace trevlo
