-- Sample data of a demonstration database. Statements are separated by the end marker line.
-- The demo user (key 1) is written by the program itself, with a hashed password.
insert into tblCompanies (NAME, PHONE, CODE, ADDRESS, VATNUMBER, USRID, POSVISIBLE) values ('شركة الرمال الذهبية', '0112345678', 'C-001', 'الرياض - طريق الخرج', '300123456700003', 1, 1)
#endl
insert into tblCompanies (NAME, PHONE, CODE, ADDRESS, USRID, POSVISIBLE) values ('مؤسسة البناء الحديث', '0126543210', 'C-002', 'جدة - المنطقة الصناعية', 1, 1)
#endl
insert into tblCompanies (NAME, CODE, USRID, POSVISIBLE) values ('Northern Aggregates Ltd', 'C-003', 1, 1)
#endl
insert into tblDrivers (NAME, CITY, HPHONE, USRID, POSVISIBLE) values ('أحمد محمد العلي', 'الرياض', '0501234567', 1, 1)
#endl
insert into tblDrivers (NAME, CITY, HPHONE, USRID, POSVISIBLE) values ('خالد عبدالله', 'جدة', '0557654321', 1, 1)
#endl
insert into tblTruckType (TRUCKTYPE, TICKETPRICE, POSVISIBLE, USRID) values ('تريلا', 50, 1, 1)
#endl
insert into tblTruckType (TRUCKTYPE, TICKETPRICE, POSVISIBLE, USRID) values ('قلاب', 30, 1, 1)
#endl
insert into tblTrucks (TRKPLATE, LASTDRVID, MAKE, MODEL, MANYEAR, EMPTYWEIGHT, USRID, LOCKTARE, POSVISIBLE, TTID) values ('أ ب ج 1234', 1, 'Mercedes', 'Actros', 2019, 14200, 1, 0, 1, 1)
#endl
insert into tblTrucks (TRKPLATE, LASTDRVID, MAKE, MODEL, MANYEAR, EMPTYWEIGHT, USRID, LOCKTARE, POSVISIBLE, TTID) values ('د هـ و 5678', 2, 'Volvo', 'FH16', 2021, 15100, 1, 0, 1, 2)
#endl
insert into tblProducts (NAME, PRODUCTUNITPRICE, CODE, USRID, POSVISIBLE) values ('رمل مغسول', 35.5, 'P-01', 1, 1)
#endl
insert into tblProducts (NAME, PRODUCTUNITPRICE, CODE, USRID, POSVISIBLE) values ('بحص 3/4', 42, 'P-02', 1, 1)
#endl
insert into tblWarehouses (NAME, CITY, COUNTRY, USRID, POSVISIBLE) values ('المستودع الرئيسي', 'الرياض', 'السعودية', 1, 1)
#endl
insert into tblPCs (SCALENAME, SCALEUNIT, DEVICETYPE) values ('الميزان 1', 'kg', 0)
#endl
insert into MaterialDiscountClass (CLASSNAME, DISCOUNTPERCENT, POSVISIBLE) values ('رطوبة عالية', 2, 1)
#endl
insert into tblBackupFields (TABLENAME, ACTIVE, FIELDTITLE, USEAUTOCOMPLETE, FIELDTYPE) values ('tblCustomField1', 'Y', 'رقم الشحنة', 1, 0)
#endl
insert into tblBackupFields (TABLENAME, ACTIVE, FIELDTITLE, USEAUTOCOMPLETE, FIELDTYPE) values ('tblCustomField2', 'Y', 'المشروع', 1, 0)
#endl
insert into tblBackupFields (TABLENAME, ACTIVE, FIELDTITLE, USEAUTOCOMPLETE, FIELDTYPE) values ('tblCustomField3', 'Y', 'رقم أمر الشراء', 0, 1)
#endl
insert into tblBackupFields (TABLENAME, ACTIVE, FIELDTITLE, USEAUTOCOMPLETE, FIELDTYPE) values ('tblCustomField4', 'N', 'حقل 4', 0, 0)
#endl
insert into tblCustomField1 (FIELDVALUE, USRID, POSVISIBLE) values ('SH-2024-0001', 1, 1)
#endl
insert into tblCustomField2 (FIELDVALUE, USRID, POSVISIBLE) values ('مشروع الطريق الدائري', 1, 1)
#endl
insert into tblCustomField3 (FIELDVALUE, USRID, POSVISIBLE) values ('45001234', 1, 1)
#endl
insert into tblConfig (CONFIGPARAM, CONFIGVALUE, CONFIGDESCRIPTION) values ('BACKUP_FIELDS_COUNT', '3', 'custom fields in use')
#endl
insert into tblWeights (TICKETNUMBER, WEIGHTDATETIME, FIRSTWEIGHT, FIRSTWEIGHTDATETIME, SECONDWEIGHT, SECONDWEIGHTDATETIME, NETWEIGHT, UNIT, PRICE, CARGOCOUNT, PRODUCTUNITPRICE, PRODUCTTOTALPRICE, FIRSTWEIGHTRECORDED, SECONDWEIGHTRECORDED, ONETIMEONLY, RECORDSAVETYPE, TRKID, DRVID, CMPID, PRDID, WHSID, USRID, PCID, PCID_FIRST, PCID_SECOND, USRID_FIRST, USRID_SECOND, CF1ID, CF2ID, CF3ID, NOTES, TRUCKNOTES, SUBCOMPLETE, MDCID, NETWEIGHTBEFOREDISCOUNT, STOCKMOVEMENTNATURE, TTID) values (1, '2024-05-14 10:42:00', 14250, '2024-05-14 10:12:00', 42870, '2024-05-14 10:42:00', 28620, 'kg', 50, 1, 35.5, 1016.01, 'Y', 'Y', 'N', 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 'حمولة مغطاة', 'Truck notes: check tarp', 1, null, 28620, 0, 1)
#endl
insert into tblSubWeights (TBLID, WEIGHTDATETIME, FIRSTWEIGHT, FIRSTWEIGHTDATETIME, SECONDWEIGHT, SECONDWEIGHTDATETIME, NETWEIGHT, UNIT, RECORDSAVETYPE, TRKID, DRVID, CMPID, PRDID, WHSID, USRID, PCID, SYNC) values (1, '2024-05-14 10:20:00', 14250, '2024-05-14 10:12:00', 23800, '2024-05-14 10:20:00', 9550, 'kg', 0, 1, 1, 1, 1, 1, 1, 1, 0)
#endl
insert into tblSubWeights (TBLID, WEIGHTDATETIME, FIRSTWEIGHT, FIRSTWEIGHTDATETIME, SECONDWEIGHT, SECONDWEIGHTDATETIME, NETWEIGHT, UNIT, RECORDSAVETYPE, TRKID, DRVID, CMPID, PRDID, WHSID, USRID, PCID, SYNC) values (1, '2024-05-14 10:31:00', 23800, '2024-05-14 10:20:00', 33400, '2024-05-14 10:31:00', 9600, 'kg', 0, 1, 1, 1, 2, 1, 1, 1, 0)
#endl
insert into tblSubWeights (TBLID, WEIGHTDATETIME, FIRSTWEIGHT, FIRSTWEIGHTDATETIME, SECONDWEIGHT, SECONDWEIGHTDATETIME, NETWEIGHT, UNIT, RECORDSAVETYPE, TRKID, DRVID, CMPID, PRDID, WHSID, USRID, PCID, SYNC) values (1, '2024-05-14 10:42:00', 33400, '2024-05-14 10:31:00', 42870, '2024-05-14 10:42:00', 9470, 'kg', 0, 1, 1, 1, 1, 1, 1, 1, 0)
#endl
insert into tblWeights (TICKETNUMBER, WEIGHTDATETIME, FIRSTWEIGHT, FIRSTWEIGHTDATETIME, SECONDWEIGHT, SECONDWEIGHTDATETIME, NETWEIGHT, UNIT, PRICE, PRODUCTUNITPRICE, PRODUCTTOTALPRICE, FIRSTWEIGHTRECORDED, SECONDWEIGHTRECORDED, ONETIMEONLY, RECORDSAVETYPE, TRKID, DRVID, CMPID, PRDID, WHSID, USRID, PCID, CF1ID, NOTES, STOCKMOVEMENTNATURE, TTID) values (2, '2024-05-14 12:05:00', 41500, '2024-05-14 11:40:00', 15100, '2024-05-14 12:05:00', -26400, 'kg', 30, 42, 1108.8, 'Y', 'Y', 'N', 1, 2, 2, 2, 2, 1, 1, 1, 1, 'Outgoing load', 1, 2)
#endl
insert into tblWeights (TICKETNUMBER, WEIGHTDATETIME, FIRSTWEIGHT, FIRSTWEIGHTDATETIME, UNIT, PRICE, FIRSTWEIGHTRECORDED, SECONDWEIGHTRECORDED, ONETIMEONLY, RECORDSAVETYPE, TRKID, DRVID, CMPID, PRDID, WHSID, USRID, PCID, TTID) values (3, '2024-05-15 08:15:00', 14900, '2024-05-15 08:15:00', 'kg', 50, 'Y', 'N', 'N', 0, 1, 2, 3, 1, 1, 1, 1, 1)
#endl
insert into tblWeights (TICKETNUMBER, WEIGHTDATETIME, FIRSTWEIGHT, FIRSTWEIGHTDATETIME, SECONDWEIGHT, SECONDWEIGHTDATETIME, NETWEIGHT, UNIT, PRICE, FIRSTWEIGHTRECORDED, SECONDWEIGHTRECORDED, ONETIMEONLY, RECORDSAVETYPE, TRKID, DRVID, CMPID, PRDID, WHSID, USRID, PCID, TTID) values (4, '2024-05-15 09:30:00', 38200, '2024-05-15 09:30:00', 15000, '2024-05-15 09:55:00', 23200, 'kg', 50, 'Y', 'Y', 'N', 2, 2, 1, 1, 1, 1, 1, 1, 2)
#endl
set generator gen_tblWeights_id to 4
#endl
insert into tblStockMovement (PRDID, MOVMENTTYPE, WHSID, USRID, MOVEMENTDATE, STOCKADD, DESCRIPTION, TICKETNUMBER) values (1, 0, 1, 1, '2024-05-14 10:42:00', 28620, 'بطاقة وزن 1', 1)
