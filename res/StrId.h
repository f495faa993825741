#pragma once
// Names for the texts of the string table (res/Strings.inc), one for every
// entry, with its number beside it: LoadResString(StrId::ErrorOpenFile).
// Written by scripts/gen-strids; run it after changing the table (the test run
// fails while the two differ). A name stays when its text changes; delete its
// line here and run the script to have it derived from the text anew.

// clang-format off
enum class StrId : unsigned {
    // Document string: window title, document name and type ids
    Kestrel3ForWindows = 128,  // "Kestrel3 for Windows\nConfiguration file\nKestrel3\n\n\nKestrel3.Documen...

    // Project file, document and plug-in loading messages
    ErrorOpenFile = 30000,                       // "Error open file."
    ErrorReadFile = 30001,                       // "Error read file."
    ErrorSaveFile = 30003,                       // "Error save file.\nData wasn't updated!"
    UnableToCreateConfigurationFileFat = 30004,  // "Unable to create configuration file '.fat'\n'.$$$' fil...
    UnableToCreateBackupFileOld = 30005,         // "Unable to create backup file '.old'."
    LoadingDllFailed = 30006,                    // "Loading Dll failed! You can not edit the configuration."
    FileNotFound = 30007,                        // "File not found! \nConsult the manufacturer to receive ...
    SaveChangesTo = 30008,                       // "Save changes to "
    FileIsWriteProtected = 30010,                // "File is write protected. Choose 'Save as...' to save a...
    DataWasChangedButNotSaved = 30011,           // "Data was changed but not saved at the moment! Want to ...

    // Protocol consistency check on open
    FileIsFaultyOrInvalidProtocol = 31008,     // "File is faulty or invalid:  - protocol fault!"
    ConsultTheManufacturerToReceiveA = 31009,  // "Consult the manufacturer to receive a valid configuratio...

    // Text section writer
    ErrorWritingTextData = 31012,  // "Error writing Text data.\n Data wasn't updated!"

    // Device link and transfer messages
    ErrorOpeningTheSerialInterface = 31050,         // "Error opening the serial interface!"
    ErrorSendingSoc = 31051,                        // "Error sending SOC"
    ErrorDuringDataTransfer = 31052,                // "Error during data transfer!"
    FirmwareTransferedSuccessfully = 31053,         // "Firmware transfered successfully. Press Reset to re...
    ErrorSendingEoc = 31054,                        // "Error sending EOC"
    DataWasTransferedAndSavedSuccessfully = 31057,  // "Data was transfered and saved successfully.\nShall ...
    ErrorDuringFlashClearPage = 31058,              // "Error during flash clear page!"
    TheFirmwareWasSentButThe = 31059,               // "The firmware was sent, but the FAT did not return t...

    // Why the serial interface could not be opened
    TheSerialPortDoesNotExist = 31060,                   // "The serial port %s does not exist.\nCheck that...
    SerialPortJoinGroup = 31061,                         // "You may not use the serial port %s.\nYour user...
    SerialPortOwnerOnly = 31062,                         // "You may not use the serial port %s.\nOnly the ...
    TheSerialPortIsInUse = 31063,                        // "The serial port %s is in use by another program."
    IsNotASerialDevice = 31064,                          // "%s is not a serial device."
    TheSerialPortCannotBeOpened = 31065,                 // "The serial port %s cannot be opened: %s"
    TheSerialPortStoppedWorkingOr = 31066,               // "the serial port %s stopped working or was remo...
    TheFirmwareWasSentButWhether = 31067,                // "The firmware was sent, but whether the FAT ret...
    TheFatDidNotConfirmThe = 31068,                      // "The FAT did not confirm the end of the downloa...
    TheFirmwareWasNotSentCompletelyTheFatIs = 31069,     // "The firmware was not sent completely: the FAT ...
    TheFirmwareWasNotSentCompletelyTheFatHolds = 31070,  // "The firmware was not sent completely: the FAT ...
    TheFatHoldsMoreGsmDestinationsThan = 31071,          // "The FAT holds more GSM destinations than the 1...
    TheDownloadWasCancelledTheFaTs = 31072,              // "The download was cancelled: the FAT's configur...
    TheConfigurationWasWrittenCompletelyBut = 31073,     // "The configuration was written completely, but ...
    TheFatIsInItsBootloaderAndStill = 31074,             // "The FAT is in its bootloader and still holds i...
    TheFatStillRunsButStarts = 31075,                    // "The FAT still runs, but starts its bootloader ...
    TheFatIsInItsBootloaderAndA = 31076,                 // "The FAT is in its bootloader, and a Reset star...
    TheFirmwareWasSentCompletelyBut = 31077,             // "The firmware was sent completely, but the down...

    // Configuration read-back
    DataTransferAborted = 31101,                  // "Data transfer aborted! Incomplete data. \nNo data sav...
    PleaseChooseAFileForStoring = 31102,          // "Please choose a file for storing the data!"
    PleaseChooseAFileToLoad = 31103,              // "Please choose a file to load!"
    FailedToReadingBackTheConfiguration = 31105,  // "Failed to reading back the configuration data!"
    SaveToFatFile = 31107,                        // "Save to FAT file"
    ReadingCustomerDataHeader = 31111,            // "reading customer data header"
    ReadingCustomerDataPage = 31112,              // "reading customer data page %d/%d"
    ReadingSuccessful = 31113,                    // "reading successful"
    ReadingHeaderData = 31114,                    // "reading header data"
    ReadingLedList = 31115,                       // "reading LED list"
    ReadingPermLedData = 31116,                   // "reading PermLED data"
    ReadingConfigData = 31117,                    // "reading Config data"
    ReadingClassData = 31118,                     // "reading Class data"
    ReadingClassTextData = 31119,                 // "reading ClassText data"
    ReadingCodeData = 31120,                      // "reading code data"
    ReadingEventData = 31121,                     // "reading event data"
    ReadingTextData = 31122,                      // "reading text data"
    ReadingDNetData = 31123,                      // "reading DNet Data"
    ReadingExtensionMemoryPage = 31124,           // "reading extension memory page %d/%d"
    ErrorReadingExtensionMemory = 31125,          // "Error reading extension memory (Tessel-Flash)!"
    TheConfigurationReadFromTheFatCould = 31126,  // "The configuration read from the FAT could not be save...
    TheConfigurationReadFromTheFatHas = 31127,    // "The configuration read from the FAT has not been save...
    TheFolderDoesNotExist31128 = 31128,           // "the folder does not exist"
    YouMayNotWriteThereOr = 31129,                // "you may not write there, or another program holds the...
    TheDiskIsFull31130 = 31130,                   // "the disk is full"
    FileError = 31131,                            // "file error %d"
    TheFatHoldsMoreGsmDestinations = 31132,       // "The FAT holds more GSM destinations than the 16 a pro...
    ThereIsAFolderOfThat = 31133,                 // "there is a folder of that name"
    TheFileThereIsWriteProtected = 31134,         // "the file there is write-protected"

    // Parity names
    None31500 = 31500,  // "none"
    Odd = 31501,        // "odd"
    Even = 31502,       // "even"

    // Link progress texts
    OpeningTheSerialInterface = 31503,  // "Opening the serial interface"
    StartingCommunication = 31504,      // "Starting communication"
    FinishingCommunication = 31505,     // "Finishing communication"
    ClosingTheSerialInterface = 31506,  // "Closing the serial interface"

    // Project-data dialog
    YouHaveToGiveAFile = 33000,  // "You have to give a file name!"

    // Event history
    ReadingOutTheEventHinstoryIs = 33001,   // "Reading out the event hinstory is supported only for FATOnyx!"
    ToReadOutTheEventHistory = 33002,       // "To read out the event history, the FAT/Tessel must not be i...
    ThereAreNoEventsInThe = 33003,          // "There are no events in the event history."
    ReadingTheEventHistory = 33004,         // "Reading the event history..."
    ErrorReadingTheEventHistory = 33007,    // "Error reading the event history!"
    ThisEventHistoryFileIsInvalid = 33008,  // "This event history file is invalid!"
    TestingTheConnectedDevice = 33011,      // "Testing the connected device\n\nFATVela must possibly be ma...
    ReadingStateMem = 33012,                // "Reading StateMem"
    ReadingMemoryIndices = 33013,           // "Reading memory indices..."
    EventFile = 33014,                      // "event file"
    Retiring = 33015,                       // "retiring"
    Coming33016 = 33016,                    // "coming"
    SystemError = 33017,                    // "System error: "
    No = 33018,                             // "No."
    Status33019 = 33019,                    // "Status"
    Time = 33020,                           // "Time"
    Event33021 = 33021,                     // "Event"
    Object = 33022,                         // "Object"
    Text1 = 33023,                          // "Text 1"
    Text2 = 33024,                          // "Text 2"
    Event33025 = 33025,                     // "Event: "
    TaskCount = 33026,                      // "Task-Count"
    TaskSchubs = 33027,                     // "Task-Schubs"
    RomCs = 33028,                          // "ROM-CS"
    BiosCs = 33029,                         // "BIOS-CS"
    StackOverflow = 33030,                  // "Stack-Overflow"
    KdfCs = 33031,                          // "KDF-CS"
    Restart = 33032,                        // "Restart"
    TheEventMemoryHeaderOfThe = 33033,      // "The event memory header of the device names more memory tha...

    // Event detail columns
    Name33100 = 33100,  // "Name"
    Value = 33101,      // "Value"

    // Serial trace switch
    SioLogging = 34000,   // "SIO logging "
    SwitchedOn = 34001,   // "switched on!"
    SwitchedOff = 34002,  // "switched off!"

    // Text import
    TextEntriesLoad = 35001,                       // "text entries load."
    File35002 = 35002,                             // "%s file (.%s)"
    AllFiles = 35003,                              // "All files (*.*)"
    OpenTextFile = 35004,                          // "Open text file"
    CharactersATextCannotHoldReplaced = 35005,     // "Characters a text cannot hold, replaced by \"?\": %d"
    ReadAs = 35006,                                // "%s read as %s."
    CharactersATelephoneNumberCannotHold = 35007,  // "Characters a telephone number cannot hold, removed: %d"
    LinesWhoseCodeNamesNoMessage = 35008,          // "Lines whose code names no message kind, left out: %d"

    // Text table editor
    CurrentChangesWillBeLost = 35500,  // "Current changes will be lost!"
    FatVelaTextLimitReached = 35501,   // "FATVela text limit reached!\nMax. number of texts: %d\nYour numb...

    // Device connection and image checks
    ToTransferTheFirmwareTheFat = 35502,       // "To transfer the firmware, the FAT/Tessel must be in Boot...
    ToTransferCustomerDataTheFatOnyx = 35505,  // "To transfer customer data, the FATOnyx/Tessel must not b...
    ReadingPointerList = 35506,                // "reading pointer list"
    SizeOfCustomerDataIsTo = 35508,            // "Size of customer data is to large!\nReduce the number of...

    // Firmware download and flash clearing of older devices
    WritingAddressHex = 35509,   // "writing address %.4x"
    WritingAddressText = 35510,  // "writing address %s"
    OpenAFirmwareFile = 35511,   // "Open a firmware file"
    HexFile = 35512,             // "HEX file (.hex)|*.hex|All files (*.*)|*.*||"
    ClearFlashPage1 = 35513,     // "Clear flash page 1"
    ClearFlashPage2 = 35514,     // "Clear flash page 2"
    ClearFlashPage3 = 35515,     // "Clear flash page 3"
    ClearFlashPage4 = 35516,     // "Clear flash page 4"
    ClearFlashPage5 = 35517,     // "Clear flash page 5"
    ClearFlashPage6 = 35518,     // "Clear flash page 6"

    // Fixed memory areas of older devices
    TransferHeaderData = 35519,      // "transfer header data"
    TransferingLedList = 35520,      // "transfering LED list"
    TransferingPermLedData = 35521,  // "transfering PermLED data"
    TransferingConfigData = 35522,   // "transfering Config data"
    TransferingClassData = 35523,    // "transfering Class data"
    TransferingClassText = 35524,    // "transfering Class text"
    TransferingCodeData = 35525,     // "transfering Code data"
    TransferingEventData = 35526,    // "transfering Event data"
    TransferingTextData = 35527,     // "transfering Text data"
    TransferingDNetData = 35528,     // "transfering DNet data"

    // Customer-data download
    ClearingFlashPages = 35529,          // "clearing flash pages..."
    WritingCustomerDataPage = 35530,     // "writing customer data page %d/%d"
    ClearingExtensionMemory = 35531,     // "clearing extension memory..."
    WritingExtensionMemoryPage = 35532,  // "writing extension memory page %d/%d"

    // Firmware file check
    TheFirmwareFileCannotBeSentLine = 35533,       // "The firmware file cannot be sent: line %u %s.\nNothi...
    IsLongerThanOneRecord = 35534,                 // "is longer than one record (16 data bytes)"
    HasAWrongChecksum = 35535,                     // "has a wrong checksum"
    HoldsCharactersThatAreNotHexadecimal = 35536,  // "holds characters that are not hexadecimal digits"
    IsNotAnIntelHexRecord = 35537,                 // "is not an Intel HEX record (it does not begin with '...
    HasALengthFieldThatDoes = 35538,               // "has a length field that does not match its data"
    FollowsTheEndOfFileRecord = 35539,             // "follows the end-of-file record"
    TheFirmwareFileCannotBeSentIt = 35540,         // "The firmware file cannot be sent: it has no end-of-f...

    // Text table editor status lines
    NumberOfEntries = 35601,  // "Number of entries: "
    EntriesSelected = 35602,  // "Entries selected: "

    // Customer-data error codes
    PointerListIsInvalid = 36000,             // "Pointer list is invalid."
    WrongVersionPointerList = 36001,          // "Wrong version pointer list."
    NoFatOnyxPointerList = 36002,             // "No FATOnyx pointer list."
    ErrorReadingPointerList = 36003,          // "Error reading pointer list."
    KdfHeaderIsInvalid = 36004,               // "KDF-Header is invalid!"
    ErrorInKdHeader = 36005,                  // "Error in KDHeader."
    WrongVersionKdHeader = 36006,             // "Wrong version KDHeader."
    ErrorReadingKdHeader = 36007,             // "Error reading KDHeader."
    WrongHeaderIdent = 36008,                 // "Wrong header ident"
    KdfHeaderChecksumFieldIsInvalid = 36009,  // "KDF-Header checksum field is invalid!"
    SizeOfHeaderDiffersFromExpected = 36010,  // "Size of header differs from expected size."
    ErrorWritingCustomerData = 36011,         // "Error writing customer data."
    NoCustomerDataAvailable = 36012,          // "No customer data available."
    ErrorReadingCustomerData = 36013,         // "Error reading customer data."
    ErrorAccessingTheVarnexDll = 36014,       // "Error accessing the Varnex DLL"
    Note36015 = 36015,                        // "Note"

    // Customer-data image parsing
    NewCustomerDataFormat = 36016,        // "New customer data format!\nShall it be tried to import the cu...
    CsErrorObjTkdAllgemein = 36017,       // "CS error obj. TKDAllgemein"
    CsErrorObjTkdCode = 36018,            // "CS error obj. TKDCode"
    CsErrorObjTkdText = 36019,            // "CS error obj. TKDText"
    CsErrorObjTkdadChannel = 36020,       // "CS error obj. TKDADChannel"
    CsErrorObjTkdHeader36021 = 36021,     // "CS error obj. TKDHeader"
    CsErrorObjTkdChar = 36022,            // "CS error obj. TKDChar"
    CsErrorObjTkdLexor = 36023,           // "CS error obj. TKDLexor"
    CsErrorObjTkdCodeText = 36024,        // "CS error obj. TKDCodeText"
    CsErrorObjTkdInfo = 36025,            // "CS error obj. TKDInfo"
    CsErrorObjTkdHeader36026 = 36026,     // "CS error obj. TKDHeader"
    CsErrorObjTkdUeberwachung = 36027,    // "CS error obj. TKDUeberwachung"
    TheCustomerDataAreNotValid = 36028,   // "The customer data are not valid for FAT."
    ErrorImportingCustomerData = 36029,   // "Error importing customer data."
    CsErrorObjTkdOutput = 36030,          // "CS error obj. TKDOutput"
    CsErrorObjTkdSio = 36031,             // "CS error obj. TKDSio"
    CsErrorObjTkdgsm = 36032,             // "CS error obj. TKDGSM"
    TheDevicesPointerListNamesA = 36033,  // "The device's pointer list names a customer data area larger t...

    // Printed report
    FatTextData = 37000,                   // " FAT text data"
    Page = 37001,                          // "Page"
    Zone37002 = 37002,                     // "Zone "
    Det = 37003,                           // "Det."
    Note37004 = 37004,                     // "Note"
    FatTextInformation = 37010,            // "FAT text information"
    Project = 37011,                       // "Project:"
    Name37012 = 37012,                     // "Name:"
    Address = 37013,                       // "Address:"
    City = 37014,                          // "City:"
    Customer = 37015,                      // "Customer:"
    PanelBrand = 37016,                    // "Panel brand:"
    PanelType = 37017,                     // "Panel type:"
    Created = 37018,                       // "created:"
    Ae37019 = 37019,                       // "AE"
    TheTextReportCouldNotBe = 37020,       // "The text report could not be written to %s."
    TheFolderDoesNotExist = 37021,         // "The folder does not exist."
    AccessIsDenied = 37022,                // "Access is denied."
    TheDiskIsFull = 37023,                 // "The disk is full."
    ThePrintPreviewNeedsAPrinter = 37024,  // "The print preview needs a printer: none is installed, or the...

    // Device link error texts
    CommErrorUnknown = 38010,                      // "COMM: error unknown!"
    UnknownCommand = 38100,                        // "unknown command"
    WrongRecordLength = 38101,                     // "wrong record length"
    WrongCharacterInHeader = 38102,                // "wrong character in header (no hex digit)"
    HeaderValuesInvalid = 38103,                   // "header values invalid"
    ChecksumFailure = 38104,                       // "checksum failure"
    RecordTypeNotSupported = 38105,                // "record type not supported"
    CommunicationNotAllowedYetPasswordIs = 38106,  // "communication not allowed yet, password is missing"
    LengthValueDiffersFromExpectedValue = 38107,   // "length value differs from expected value"
    LowPartOfAddressIsInvalid = 38108,             // "low part of address is invalid or not supported"
    DataFault38109 = 38109,                        // "data fault"
    SubCommandNotSupported = 38110,                // "sub command not supported"
    WrongPassword = 38111,                         // "wrong password"
    ParameterNotSupported = 38112,                 // "parameter not supported"
    MemoryTypeNotSupported = 38113,                // "memory type not supported"
    PasswordNorChanged = 38114,                    // "password nor changed"
    ErrorWriteFlash = 38115,                       // "error write flash"
    ErrorClearFlash = 38116,                       // "error clear flash"
    FlashNotBlank = 38117,                         // "flash not blank"
    WrongFlashPage = 38118,                        // "wrong flash page"
    NoErrorCode = 38119,                           // "no error code"
    CommandNotSupported = 38120,                   // "command not supported"
    DataFault38121 = 38121,                        // "data fault"
    WrongChecksumReceived = 38122,                 // "wrong checksum received"
    WrongLengthOfReceivedRecord = 38123,           // "wrong length of received record"
    UnableToSendOrReceiveAck = 38124,              // "unable to send or receive Ack/Nak"
    UnableToSendRecord = 38125,                    // "unable to send record"
    ErrorDuringRead = 38126,                       // "error during read"
    WrongLengthValueInRecord = 38127,              // "wrong length value in record"
    TimeOut = 38128,                               // "time out!"
    UnknownError = 38129,                          // "unknown error!"
    TheDeviceWentOnSendingPast = 38130,            // "the device went on sending past the requested data w...

    // File dialogs: filters and titles
    FatFile39000 = 39000,                   // "FAT file (.fat)|*.fat|All files (*.*)|*.*||"
    OpenAFatConfigurationFile = 39001,      // "Open a FAT configuration file"
    FatFile39002 = 39002,                   // "FAT file (.fat)|*.fat|All files (*.*)|*.*||"
    SaveTheFatConfigurationFileAs = 39003,  // "Save the FAT configuration file as"
    Unnamed = 39004,                        // "unnamed"
    CsvFile = 39005,                        // "CSV file (.csv)|*.csv|All files (*.*)|*.*||"
    ExportTextEntriesAsCsvData = 39006,     // "Export text entries as CSV data"
    SavingTextEntriesAsCsvData = 39007,     // "Saving text entries as CSV data failed!"

    // Event-type names (ten characters, 40064 for code 255, 40099 unknown)
    Fire40000 = 40000,      // "Fire      "
    Fault40001 = 40001,     // "Fault     "
    Intern = 40002,         // "Intern    "
    Enable = 40003,         // "Enable    "
    Reset = 40004,          // "Reset     "
    Absent = 40005,         // "Absent    "
    Dashes40006 = 40006,    // "------    "
    Input40007 = 40007,     // "Input     "
    Zone40008 = 40008,      // "Zone      "
    Disarmed40009 = 40009,  // "Disarmed  "
    Armed40010 = 40010,     // "Armed     "
    Disarmed40011 = 40011,  // "Disarmed  "
    Armed40012 = 40012,     // "Armed     "
    Dashes40013 = 40013,    // "------    "
    Dashes40014 = 40014,    // "------    "
    PowerErr = 40015,       // "PowerErr  "
    PowerOk = 40016,        // "Power OK  "
    AccuErr = 40017,        // "Accu-Err  "
    AccuOk = 40018,         // "Accu OK   "
    Disabled40019 = 40019,  // "Disabled  "
    Detector = 40020,       // "Detector  "
    Module = 40021,         // "Module    "
    Main = 40022,           // "Main      "
    Panel40023 = 40023,     // "Panel     "
    Location = 40024,       // "Location  "
    Dashes40025 = 40025,    // "------    "
    RoutOff = 40026,        // "Rout.off  "
    RoutOn = 40027,         // "Rout. on  "
    PiezOff = 40028,        // "Piez.Off  "
    PiezoDis = 40029,       // "PiezoDis  "
    PiezoOn = 40030,        // "Piezo On  "
    Day = 40031,            // "Day       "
    Night = 40032,          // "Night     "
    SysFault = 40033,       // "SysFault  "
    BusFault = 40034,       // "BusFault  "
    Dashes40035 = 40035,    // "------    "
    Evacuate = 40036,       // "Evacuate  "
    TechAl = 40037,         // "Tech.al.  "
    Revision = 40038,       // "Revision  "
    Fire40039 = 40039,      // "Fire      "
    Relais = 40040,         // "Relais    "
    Intrusio = 40041,       // "Intrusio  "
    Attack = 40042,         // "Attack    "
    Sabotage = 40043,       // "Sabotage  "
    Gas = 40044,            // "Gas       "
    Dashes40045 = 40045,    // "------    "
    Dashes40046 = 40046,    // "------    "
    Prealarm40047 = 40047,  // "Prealarm  "
    Activate = 40048,       // "Activate  "
    Dashes40049 = 40049,    // "------    "
    Dashes40050 = 40050,    // "------    "
    Prealarm40051 = 40051,  // "Prealarm  "
    Prealarm40052 = 40052,  // "Prealarm  "
    Prealarm40053 = 40053,  // "Prealarm  "
    Dashes40054 = 40054,    // "------    "
    Dashes40055 = 40055,    // "------    "
    Dashes40056 = 40056,    // "------    "
    Dashes40057 = 40057,    // "------    "
    Dashes40058 = 40058,    // "------    "
    Dashes40059 = 40059,    // "------    "
    Dashes40060 = 40060,    // "------    "
    Dashes40061 = 40061,    // "------    "
    Dashes40062 = 40062,    // "------    "
    Dashes40063 = 40063,    // "------    "
    Dashes40064 = 40064,    // "------    "
    RevFire40073 = 40073,   // "Rev. Fire"
    Unknown = 40099,        // "unknown!  "

    // Summary view
    File40100 = 40100,  // "File"

    // Code table: meanings, column titles, buzzer, relay and ESPA modes
    General = 40200,          // "general"
    Fire40201 = 40201,        // "Fire"
    Fault40202 = 40202,       // "Fault"
    Disabled40203 = 40203,    // "Disabled"
    Prealarm40204 = 40204,    // "Prealarm"
    TechnAlarm40205 = 40205,  // "Techn. Alarm"
    Hint = 40206,             // "Hint"
    RevFire40207 = 40207,     // "Rev. Fire"
    Ignore = 40208,           // "Ignore"
    PanelCode = 40210,        // "Panel code"
    IntCode = 40211,          // "int. code"
    Buzzer = 40212,           // "Buzzer"
    Relay40213 = 40213,       // "Relay"
    Meaning = 40214,          // "Meaning"
    Espa = 40215,             // "ESPA"
    Off40220 = 40220,         // "Off"
    StaticOn = 40221,         // "static. On"
    PulsOn = 40222,           // "puls. On"
    Off40230 = 40230,         // "Off"
    On = 40231,               // "On"
    Off40240 = 40240,         // "Off"
    Coming40241 = 40241,      // "coming"
    ComingGoing = 40242,      // "coming + going"

    // Panel type descriptions by protocol number
    EssertronicBmz800xTtyInterface = 41000,  // "essertronic BMZ 800x, TTY interface"
    CerberusCs114x1115Printer = 41001,       // "Cerberus CS114x, 1115,  printer"
    Effeff1016_616_664Printer = 41002,       // "effeff 1016 / 616 / 664, printer"
    HxSeries = 41003,                        // "HX series"
    Nf1000P80P40Printer = 41004,             // "NF1000 P80-/P40 printer"
    Nf1000P40Printer = 41005,                // "NF1000 P40 printer"
    Nf200Rs232Printer = 41006,               // "NF200 RS232 printer"
    Nf200Rs485 = 41007,                      // "NF200 RS485"
    IntegralPrinter = 41008,                 // "Integral printer"
    Sps90_30Geiger = 41009,                  // "SPS 90-30 Geiger"
    EffeffIgisLanTableau = 41010,            // "effeff IGIS-LAN Tableau"
    EsserEmz5004_5006 = 41011,               // "Esser EMZ 5004/5006"
    Emz6204 = 41012,                         // "EMZ 6204"
    Emz9204 = 41013,                         // "EMZ 9204"
    TtyInfoBus = 41014,                      // "TTY-Info-Bus (ABB/MEP/LST)"
    Nf1000Rs485 = 41015,                     // "NF1000 RS485"
    Anx95E = 41016,                          // "ANX95E"
    CerberusDms7000 = 41017,                 // "Cerberus DMS7000"
    Sps90_30Wachtel = 41018,                 // "SPS 90-30 Wachtel"
    Lsn = 41019,                             // "LSN"
    Mc1500 = 41020,                          // "MC1500"
    EsserEmz5008Fb8Bus = 41021,              // "Esser EMZ 5008, FB8 bus"
    AlarmcomEmzSintony420 = 41022,           // "Alarmcom EMZ Sintony420"
    ZetfasFilnet = 41023,                    // "ZETFAS / FILNET"
    AlarmcomSynova = 41024,                  // "Alarmcom Synova"
    EffeffBmc1024 = 41025,                   // "effeff BMC1024"
    EffeffIgisLanPcMode = 41026,             // "effeff IGIS-LAN PC mode"
    JenaLuebeckMuenchenPss100_300 = 41027,   // "Jena, L\xFCbeck, M\xFCnchen, PSS100-300 (DBM plettac)"
    DoorControl = 41028,                     // "door control"
    IhexProtocol = 41029,                    // "IHEX protocol"
    Sigmasys = 41030,                        // "SIGMASYS"
    Fp2000 = 41031,                          // "FP2000"
    Mx2 = 41032,                             // "MX2"
    UgmUezBz500 = 41033,                     // "UGM, UEZ, BZ500"
    Id3Protocol = 41034,                     // "ID3 protocol"
    SecuriPro = 41035,                       // "SecuriPro"
    EffeffIgisLoop = 41036,                  // "effeff IGIS-Loop"
    Expert = 41037,                          // "Expert"
    IntegralIsp = 41038,                     // "Integral ISP"
    Fgm2100 = 41039,                         // "FGM2100"
    EsserPrinter = 41040,                    // "Esser printer"
    Ihd = 41041,                             // "IHD"
    EsserEdp = 41042,                        // "Esser EDP"
    AmanTag = 41043,                         // "AMAN_TAG"
    Fs20 = 41044,                            // "FS20"
    Modbus = 41045,                          // "Modbus"
    VdsModul = 41046,                        // "VDS-Modul"
    ElotecPrinter = 41047,                   // "Elotec Printer"

    // Print to text file
    TextFile = 42000,         // "Text file (*.txt)|*.txt|All files (*.*)|*.*||"
    PrintToTextFile = 42001,  // "Print to text file"

    // Open-file progress
    OpenFile = 42100,  // "Open file:"

    // Outputs pages: captions
    Relay42101 = 42101,  // "Relay"
    Output1 = 42102,     // "Output 1"
    Output2 = 42103,     // "Output 2"
    Outputs = 42104,     // "Outputs"

    // FBF serial page hint
    Note42120 = 42120,  // "Note:\r\nThe outputs of the panel to drive the FBF LEDs are connected either wi...

    // Outputs pages: descriptions, functions and RT connection
    OutputRelayOnFatOrTessel = 42200,        // "Output relay on FAT or Tessel-Q7E."
    OutputRelayOnTesselFbfOutput1 = 42201,   // "Output relay on Tessel-FBF output 1."
    OutputRelayOnTesselFbfOutput2 = 42202,   // "Output relay on Tessel-FBF output 2"
    Fire42300 = 42300,                       // "Fire"
    Alarm = 42301,                           // "Alarm"
    Fault42302 = 42302,                      // "Fault"
    Disabled42303 = 42303,                   // "Disabled"
    TechnAlarm42304 = 42304,                 // "techn. alarm"
    Internal = 42305,                        // "internal"
    AndInput1 = 42306,                       // "AND Input1"
    OrInput1 = 42307,                        // "OR Input1"
    AndInput2 = 42308,                       // "AND Input2"
    OrInput2 = 42309,                        // "OR Input2"
    FbpTransmitterOff = 42310,               // "FBP transmitter off"
    FbpAudibleAlarmDeviceOff = 42311,        // "FBP audible alarm device off"
    FbpFireControlsOff = 42312,              // "FBP fire controls off"
    FbpReset = 42313,                        // "FBP reset"
    FbpTransmitterTest = 42314,              // "FBP transmitter test"
    FbpAudibleAlarmDeviceOffKey = 42315,     // "FBP  audible alarm device off key"
    FapTransmitterOff = 42316,               // "FAP transmitter off"
    FapAudibleAlarmDeviceOff = 42317,        // "FAP audible alarm device off"
    FapFireControlsOff = 42318,              // "FAP fire controls off"
    FapReset = 42319,                        // "FAP reset"
    TesselConnectedToRtOverThe = 42415,      // "Tessel connected to RT over the fire panel"
    TesselConnectedToRtOverVdS = 42416,      // "Tessel connected to RT over VdS module"
    TesselWithoutConnectionToRt = 42417,     // "Tessel without connection to RT"
    TheTesselIsDirectlyConnectedTo = 42418,  // "The Tessel is directly connected to RT over the fire panel...
    TheTesselIsConnectedToRt = 42419,        // "The Tessel is connected to RT over a special VdS module. I...
    TheTesselDoesntHaveAConnection = 42420,  // "The Tessel doesn't have a connection to RT. Instead it rea...

    // ESPA dialog sample texts
    Fire42500 = 42500,        // "Fire"
    Text4_1 = 42501,          // "4/1"
    Floor1Storeroom = 42502,  // "Floor 1 storeroom"

    // Text entry type names
    Zone43000 = 43000,   // "Zone"
    Output = 43001,      // "Output"
    External = 43002,    // "External"
    Ae43003 = 43003,     // "AE"
    Input43004 = 43004,  // "Input"

    // Text table columns
    Type = 44000,    // "Type"
    SysAdr = 44001,  // "Sys.Adr."

    // System addresses page
    Panel44101 = 44101,  // "Panel"
    SystemAdr = 44102,   // "System adr."

    // Text import hint, PC settings question, image file
    TheBinaryCustomerDataCouldNot = 44119,  // "The binary customer data (*.kdf) could not be saved!"
    Note44120 = 44120,                      // "Note:\nWhen importing Excel- (*.xls) or CSV- (*.csv) files,...
    Attention = 44121,                      // "Attention! \nIf you change the standard communication setti...
    TheBinaryCustomerDataWasSaved = 44122,  // "The binary customer data was saved as \"%s\"."

    // System Onyx sheet and display page
    SystemOnyxConfiguration = 44123,                // "System Onyx Configuration"
    DisplayingTheSystemAddressPanelNumber = 44124,  // "Displaying the system address / panel number applie...
    StoreRoom1stFloor = 44125,                      // "Store room 1st floor"

    // Company logo
    LogoDatei = 44126,            // "Logo-Datei (*.fatLogo)|*.fatLogo|Alle Dateien (*.*)|*.*||"
    LogoDateiLaden = 44127,       // "Logo-Datei laden"
    NoLogoDataAvailable = 44128,  // "No logo data available!"

    // Three-line display columns
    TextLine2 = 44129,  // "Text line 2"
    TextLine3 = 44130,  // "Text line 3"

    // Bootloader switch
    SetDeviceToBootloaderMode = 44131,  // "Set device to bootloader mode..."

    // Serial interface migration
    IsYourFatTesselConnectedTo = 44132,  // "Is your FAT/Tessel connected to a Novar FlexES, then please pr...

    // Text table editor loading
    ProcessingEntries = 44133,  // "Processing entries... (%d)"

    // Supervision charts
    NoMeasurements = 44134,  // "No measurements"
    SioOutA = 44146,         // "SIO out A(+)"
    SioOutB = 44147,         // "SIO out B(-)"
    SioInA = 44148,          // "SIO in A(+)"
    SioInB = 44149,          // "SIO in B(-)"
    UbIn = 44150,            // "UB in"
    UbOut = 44151,           // "UB out"
    GndIn = 44152,           // "GND in"
    GndOut = 44153,          // "GND out"
    UbMax = 44154,           // "UB max"
    GndMax = 44155,          // "GND max"
    SioMax = 44156,          // "SIO max"

    // What the project file reads back: GSM numbers, the logo, display texts
    TelefonNumberDigitsAfterAnOptional = 44300,  // "Telefon number %d: digits after an optional \"+\" only...
    PinNumberUpTo8Digits = 44301,                // "PIN number: up to 8 digits only."
    SmsServiceCenterAtLeast4 = 44302,            // "SMS Service center: at least 4 digits after an optiona...
    TheLogoFileHoldsBytesA = 44303,              // "The logo file holds %llu bytes; a logo needs %llu byte...

    // Language text modules that are missing
    TheTextModuleOfThisLanguage = 44310,  // "The text module %s of this language is not in the program fol...
    TheTextModuleOfTheLanguage = 44311,   // "The text module %s of the language \"%s\" named in kestrel.in...
    WithoutTheTextModuleOfThe = 44312,    // "Without the text module %s of the language \"%s\" the configu...

    // Application title
    Kestrel3 = 57344,  // "Kestrel3"

    // Firmware download
    ProgrammingFinishedSuccessfully = 57682,  // "Programming finished successfully !"
};
// clang-format on
