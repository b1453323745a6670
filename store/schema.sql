-- The inventory database: seven per-computer inventory tables written by the
-- agents and the import tool, the access log, the central settings, the
-- software catalog and the manager's own tables. Text compares without regard
-- to case, as the old engine did.
PRAGMA journal_mode = DELETE;
PRAGMA page_size = 4096;

CREATE TABLE Hardware (
  MachineID TEXT NOT NULL COLLATE NOCASE UNIQUE,
  OSName TEXT COLLATE NOCASE,
  OSVersion TEXT COLLATE NOCASE,
  OSComment TEXT COLLATE NOCASE,
  ProcessorType TEXT COLLATE NOCASE,
  ProcessorSpeed TEXT COLLATE NOCASE,
  NumberOfProcessor INTEGER,
  PhysicalMemory INTEGER,
  PageFileSize INTEGER,
  Manufacturer TEXT COLLATE NOCASE,
  Model TEXT COLLATE NOCASE,
  SerialNumber TEXT COLLATE NOCASE,
  IPAddress TEXT COLLATE NOCASE,
  ExecutionTime TEXT COLLATE NOCASE,
  LastCheckDate TEXT COLLATE NOCASE,
  UserName TEXT COLLATE NOCASE,
  Type INTEGER,
  LinkedTo TEXT COLLATE NOCASE,
  Description TEXT COLLATE NOCASE
);

CREATE TABLE BIOS (
  MachineID TEXT NOT NULL COLLATE NOCASE UNIQUE,
  SystemManufacturer TEXT COLLATE NOCASE,
  SystemModel TEXT COLLATE NOCASE,
  SerialNumber TEXT COLLATE NOCASE,
  MachineType TEXT COLLATE NOCASE,
  BIOSManufacturer TEXT COLLATE NOCASE,
  BIOSVersion TEXT COLLATE NOCASE,
  BIOSDate TEXT COLLATE NOCASE
);

CREATE TABLE LogicalDrives (
  MachineID TEXT NOT NULL COLLATE NOCASE,
  DriveLetter TEXT COLLATE NOCASE,
  Type TEXT COLLATE NOCASE,
  TotalSize INTEGER,
  FreeSpace INTEGER,
  VolumName TEXT COLLATE NOCASE,
  FileSystem TEXT COLLATE NOCASE,
  NumberOfFiles INTEGER
);
CREATE INDEX LogicalDrivesMachine ON LogicalDrives (MachineID);

-- Found files: a name is at most 255 bytes and a path at most 4096, as on
-- every file system the agents walk; longer values are refused.
CREATE TABLE Results (
  ResultID INTEGER PRIMARY KEY AUTOINCREMENT,
  MachineID TEXT NOT NULL COLLATE NOCASE,
  AppID INTEGER,
  Filepath TEXT COLLATE NOCASE CHECK (length(Filepath) <= 4096),
  Filename TEXT COLLATE NOCASE CHECK (length(Filename) <= 255),
  Filesize INTEGER,
  Fileversion TEXT COLLATE NOCASE CHECK (length(Fileversion) <= 4096)
);
CREATE INDEX ResultsMachine ON Results (MachineID);
CREATE INDEX ResultsApp ON Results (AppID);

CREATE TABLE Graphics (
  MachineID TEXT NOT NULL COLLATE NOCASE,
  AdapterDesc TEXT COLLATE NOCASE,
  Chipset TEXT COLLATE NOCASE,
  Memory TEXT COLLATE NOCASE,
  Resolution TEXT COLLATE NOCASE
);
CREATE INDEX GraphicsMachine ON Graphics (MachineID);

CREATE TABLE Printers (
  MachineID TEXT NOT NULL COLLATE NOCASE,
  PrinterDesc TEXT COLLATE NOCASE,
  Driver TEXT COLLATE NOCASE,
  Port TEXT COLLATE NOCASE
);
CREATE INDEX PrintersMachine ON Printers (MachineID);

CREATE TABLE Network (
  MachineID TEXT NOT NULL COLLATE NOCASE,
  Description TEXT COLLATE NOCASE,
  Type TEXT COLLATE NOCASE,
  TypeMIB TEXT COLLATE NOCASE,
  Speed TEXT COLLATE NOCASE,
  HWAddr TEXT COLLATE NOCASE,
  Status TEXT COLLATE NOCASE,
  IPAddr TEXT COLLATE NOCASE,
  IPNetMask TEXT COLLATE NOCASE
);
CREATE INDEX NetworkMachine ON Network (MachineID);

CREATE TABLE AccessLogs (
  MachineID TEXT NOT NULL COLLATE NOCASE,
  UserID TEXT COLLATE NOCASE,
  LogonDate TEXT COLLATE NOCASE,
  Process TEXT COLLATE NOCASE
);
CREATE INDEX AccessLogsMachine ON AccessLogs (MachineID);

CREATE TABLE Config (
  Name TEXT NOT NULL COLLATE NOCASE UNIQUE,
  intValue INTEGER,
  textValue TEXT COLLATE NOCASE,
  Notes TEXT COLLATE NOCASE
);

CREATE TABLE Vendors (
  VendorID INTEGER PRIMARY KEY AUTOINCREMENT,
  Name TEXT COLLATE NOCASE,
  Comments TEXT COLLATE NOCASE
);

CREATE TABLE Apps (
  AppID INTEGER PRIMARY KEY AUTOINCREMENT,
  VendorID INTEGER,
  Name TEXT COLLATE NOCASE,
  Version TEXT COLLATE NOCASE,
  Filename TEXT COLLATE NOCASE,
  Filesize INTEGER,
  CheckForThisApp BOOLEAN
);
CREATE INDEX AppsFile ON Apps (Filename, Version);
CREATE INDEX AppsVendor ON Apps (VendorID);

CREATE TABLE Licences (
  LicenceID INTEGER PRIMARY KEY AUTOINCREMENT,
  AppID INTEGER,
  BuyDate DATE,
  Copies INTEGER,
  Required BOOLEAN,
  Comments TEXT COLLATE NOCASE
);
CREATE INDEX LicencesApp ON Licences (AppID);

CREATE TABLE Comments (
  MachineID TEXT NOT NULL COLLATE NOCASE UNIQUE,
  BuyDate TEXT COLLATE NOCASE,
  Location TEXT COLLATE NOCASE,
  WarantyProvider TEXT COLLATE NOCASE,
  WarantyLength INTEGER,
  WarantyComments TEXT COLLATE NOCASE,
  PrimaryUser TEXT COLLATE NOCASE,
  Comments TEXT COLLATE NOCASE
);

-- Passwords are kept as salted hashes, never as typed.
CREATE TABLE Operators (
  OperatorID TEXT NOT NULL COLLATE NOCASE UNIQUE,
  OperatorPassword TEXT,
  OperatorFirstName TEXT COLLATE NOCASE,
  OperatorLastName TEXT COLLATE NOCASE,
  OperatorAccess INTEGER,
  OperatorComments TEXT COLLATE NOCASE
);
