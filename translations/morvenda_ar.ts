<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ar">
<context>
    <name>QGuiApplication</name>
    <message>
        <source>QT_LAYOUT_DIRECTION</source>
        <translation>RTL</translation>
    </message>
</context>
<context>
    <name>QMessageBox</name>
    <message>
        <source>All</source>
        <translation>الكل</translation>
    </message>
</context>
<context>
    <name>designer</name>
    <message>
        <source>multi-weighing ticket</source>
        <translation>بطاقة الوزن المتعدد</translation>
    </message>
    <message>
        <source>single-weighing ticket</source>
        <translation>بطاقة الوزن الواحد</translation>
    </message>
    <message>
        <source>There is no database to read the values from.</source>
        <translation>لا توجد قاعدة بيانات تُقرأ منها القيم.</translation>
    </message>
    <message>
        <source>Show Stored &amp;Weighing...</source>
        <translation>إظهار &amp;وزنة محفوظة...</translation>
    </message>
    <message>
        <source>Stored Weighing</source>
        <translation>وزنة محفوظة</translation>
    </message>
    <message>
        <source>Ticket number:</source>
        <translation>رقم البطاقة:</translation>
    </message>
    <message>
        <source>There is no weighing with the ticket number %1.</source>
        <translation>لا توجد وزنة برقم البطاقة %1.</translation>
    </message>
    <message>
        <source>a stored ticket is read from the database, and there is none</source>
        <translation>تُقرأ البطاقة المحفوظة من قاعدة البيانات، ولا توجد قاعدة بيانات.</translation>
    </message>
</context>
<context>
    <name>report</name>
    <message>
        <source>unknown dataset &quot;%1&quot;</source>
        <translation>مجموعة البيانات &quot;%1&quot; غير معروفة</translation>
    </message>
    <message>
        <source>unknown master band &quot;%1&quot;</source>
        <translation>المقطع الرئيسي &quot;%1&quot; غير معروف</translation>
    </message>
    <message>
        <source>the text is cut with this data: %1 of its %2 lines print</source>
        <translation>النص مقطوع مع هذه البيانات: يُطبع %1 من أسطره الـ %2</translation>
    </message>
    <message>
        <source>the text is cut with this data: a line %1 mm wide loses its ends in a memo %2 mm wide</source>
        <translation>النص مقطوع مع هذه البيانات: سطر عرضه %1 مم يفقد طرفيه في مربع نص عرضه %2 مم</translation>
    </message>
    <message>
        <source>the font shrinks from %1 to %2 pixels to fit this data</source>
        <translation>يصغر الخط من %1 إلى %2 بكسل ليتسع لهذه البيانات</translation>
    </message>
    <message>
        <source>no installed font can draw %1</source>
        <translation>لا يوجد خط مثبت يرسم %1</translation>
    </message>
    <message>
        <source>%1 dots at %2 dpi</source>
        <translation>%1 من النقاط بدقة %2 نقطة في البوصة</translation>
    </message>
    <message>
        <source>lies over &quot;%1&quot; in &quot;%2&quot;</source>
        <translation>يقع فوق &quot;%1&quot; في &quot;%2&quot;</translation>
    </message>
    <message>
        <source>division by zero</source>
        <translation>قسمة على صفر</translation>
    </message>
    <message>
        <source>empty expression</source>
        <translation>تعبير فارغ</translation>
    </message>
    <message>
        <source>unexpected &quot;%1&quot;</source>
        <translation>&quot;%1&quot; في غير موضعه</translation>
    </message>
    <message>
        <source>%1 in &quot;%2&quot;</source>
        <translation>%1 في &quot;%2&quot;</translation>
    </message>
    <message>
        <source>expression nested too deeply</source>
        <translation>تعبير متداخل بعمق زائد</translation>
    </message>
    <message>
        <source>unterminated text</source>
        <translation>نص بين علامتي تنصيص بلا علامة إغلاق</translation>
    </message>
    <message>
        <source>the expression ends too early</source>
        <translation>ينتهي التعبير قبل أوانه</translation>
    </message>
    <message>
        <source>missing &quot;)&quot;</source>
        <translation>ينقص القوس &quot;⁦)⁩&quot;</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a number</source>
        <translation>&quot;%1&quot; ليس عددًا</translation>
    </message>
    <message>
        <source>a field name must follow &quot;%1&quot;</source>
        <translation>يجب أن يلي &quot;%1&quot; اسم حقل</translation>
    </message>
    <message>
        <source>the field name after &quot;%1.&quot; must be in double quotes</source>
        <translation>يجب أن يكون اسم الحقل بعد &quot;%1.&quot; بين علامتي تنصيص مزدوجتين</translation>
    </message>
    <message>
        <source>unknown variable &quot;%1#&quot;</source>
        <translation>المتغير &quot;%1#&quot; غير معروف</translation>
    </message>
    <message>
        <source>unknown function &quot;%1&quot;</source>
        <translation>الدالة &quot;%1&quot; غير معروفة</translation>
    </message>
    <message>
        <source>missing &quot;)&quot; after the arguments of %1</source>
        <translation>ينقص القوس &quot;⁦)⁩&quot; بعد وسائط %1</translation>
    </message>
    <message>
        <source>the function &quot;%1&quot; takes %2 argument(s), not %3</source>
        <translation>عدد وسائط الدالة &quot;%1&quot; هو %2، لا %3</translation>
    </message>
    <message>
        <source>unknown variable &quot;%1&quot;</source>
        <translation>المتغير &quot;%1&quot; غير معروف</translation>
    </message>
    <message>
        <source>unknown field &quot;%1&quot; in dataset &quot;%2&quot;</source>
        <translation>الحقل &quot;%1&quot; غير معروف في مجموعة البيانات &quot;%2&quot;</translation>
    </message>
    <message>
        <source>the variable &quot;%1&quot; refers to itself</source>
        <translation>المتغير &quot;%1&quot; يشير إلى نفسه</translation>
    </message>
    <message>
        <source>variable &quot;%1&quot;: %2</source>
        <translation>المتغير &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>&quot;[&quot; without &quot;]&quot; in &quot;%1&quot;</source>
        <translation>القوس &quot;⁦[⁩&quot; بلا &quot;⁦]⁩&quot; في &quot;%1&quot;</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a date</source>
        <translation>&quot;%1&quot; ليس تاريخًا</translation>
    </message>
    <message>
        <source>the file holds no template</source>
        <translation>لا يحوي الملف قالبًا</translation>
    </message>
    <message>
        <source>not a report template: the root element is &quot;%1&quot;, not &quot;%2&quot;</source>
        <translation>ليس قالب تقرير: العنصر الجذر هو &quot;%1&quot; لا &quot;%2&quot;</translation>
    </message>
    <message>
        <source>the template has no page</source>
        <translation>لا صفحة في القالب</translation>
    </message>
    <message>
        <source>document type declarations are not allowed in a template</source>
        <translation>تعريفات نوع المستند غير مسموح بها في القالب</translation>
    </message>
    <message>
        <source>the file ends inside an element</source>
        <translation>ينتهي الملف داخل عنصر</translation>
    </message>
    <message>
        <source>elements are nested more than %1 deep</source>
        <translation>العناصر متداخلة بعمق يتجاوز %1</translation>
    </message>
    <message>
        <source>unexpected text &quot;%1&quot;</source>
        <translation>نص في غير موضعه: &quot;%1&quot;</translation>
    </message>
    <message>
        <source>unexpected element &quot;%1&quot;</source>
        <translation>عنصر في غير موضعه: &quot;%1&quot;</translation>
    </message>
    <message>
        <source>unknown element &quot;%1&quot;</source>
        <translation>العنصر &quot;%1&quot; غير معروف</translation>
    </message>
    <message>
        <source>the template holds more than %1 objects</source>
        <translation>يحوي القالب عناصر يتجاوز عددها %1</translation>
    </message>
    <message>
        <source>the template has no format version</source>
        <translation>لا يذكر القالب إصدار صيغته</translation>
    </message>
    <message>
        <source>the format version &quot;%1&quot; is not valid</source>
        <translation>إصدار الصيغة &quot;%1&quot; غير صالح</translation>
    </message>
    <message>
        <source>the template was made by a newer version (format %1)</source>
        <translation>أُنشئ القالب بإصدار أحدث من البرنامج (الصيغة %1)</translation>
    </message>
    <message>
        <source>the attribute &quot;lastChange&quot; is not a date and time: &quot;%1&quot;</source>
        <translation>السمة &quot;lastChange&quot; ليست تاريخًا ووقتًا: &quot;%1&quot;</translation>
    </message>
    <message>
        <source>the number of copies must be between 1 and %1</source>
        <translation>يجب أن يكون عدد النسخ بين 1 و%1</translation>
    </message>
    <message>
        <source>a dataset has no name</source>
        <translation>مجموعة بيانات بلا اسم</translation>
    </message>
    <message>
        <source>a variable has no name</source>
        <translation>متغير بلا اسم</translation>
    </message>
    <message>
        <source>the variable &quot;%1&quot; is declared twice</source>
        <translation>المتغير &quot;%1&quot; معرَّف مرتين</translation>
    </message>
    <message>
        <source>unknown object kind &quot;%1&quot;</source>
        <translation>نوع العنصر &quot;%1&quot; غير معروف</translation>
    </message>
    <message>
        <source>a %1 has no name</source>
        <translation>عنصر من النوع %1 بلا اسم</translation>
    </message>
    <message>
        <source>an object name is longer than 256 characters</source>
        <translation>اسم أحد العناصر يتجاوز 256 حرفًا</translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot hold a %2</source>
        <translation>لا يمكن أن يحوي &quot;%1&quot; عنصرًا من النوع %2</translation>
    </message>
    <message>
        <source>a %1 must be on a page</source>
        <translation>يجب أن يكون العنصر من النوع %1 على صفحة</translation>
    </message>
    <message>
        <source>the template is larger than %1 MiB</source>
        <translation>حجم القالب يتجاوز %1 ميبيبايت</translation>
    </message>
    <message>
        <source>Cannot open the template &quot;%1&quot;: %2</source>
        <translation>تعذر فتح القالب &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>Cannot write the template &quot;%1&quot;: %2</source>
        <translation>تعذرت كتابة القالب &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>the text is taller than the page; %1 of its %2 lines are printed</source>
        <translation>النص أطول من الصفحة؛ يُطبع %1 من أسطره الـ %2</translation>
    </message>
    <message>
        <source>The report would have more than %1 pages.</source>
        <translation>سيتجاوز عدد صفحات التقرير %1.</translation>
    </message>
    <message>
        <source>the text does not fit; %1 of its %2 lines are printed</source>
        <translation>النص لا يتسع؛ يُطبع %1 من أسطره الـ %2</translation>
    </message>
    <message>
        <source>the text does not fit; its line is cut at the memo&apos;s width</source>
        <translation>النص لا يتسع؛ يُقطع سطره عند عرض مربع النص</translation>
    </message>
    <message>
        <source>the text prints smaller to fit (%1 of %2 pixels)</source>
        <translation>يُطبع النص أصغر ليتسع (%1 من %2 بكسل)</translation>
    </message>
    <message>
        <source>The report would draw more than %1 objects.</source>
        <translation>سيتجاوز عدد العناصر التي يرسمها التقرير %1.</translation>
    </message>
    <message>
        <source>the text (%1 bytes) is too long for a QR symbol at level %2</source>
        <translation>النص (حجمه %1 بايت) أطول من أن يتسع له رمز QR في المستوى %2</translation>
    </message>
    <message>
        <source>the first %1 of its %2 entries</source>
        <translation>أول %1 من مدخلاته، وعددها %2</translation>
    </message>
    <message>
        <source>the text (%1 bytes) is too long for a QR symbol at level %2 on the page; it holds %3 (%4 bytes)</source>
        <translation>النص (حجمه %1 بايت) أطول من أن يتسع له رمز QR في المستوى %2 على الصفحة؛ يحوي الرمز %3 (حجمه %4 بايت)</translation>
    </message>
    <message>
        <source>the QR symbol was made smaller to stay on the page (module %1 mm)</source>
        <translation>صُغِّر رمز QR ليبقى على الصفحة (الخلية %1 مم)</translation>
    </message>
    <message>
        <source>no installed font can draw U+%1</source>
        <translation>لا يوجد خط مثبت يرسم U+%1</translation>
    </message>
    <message>
        <source>the picture cannot be read</source>
        <translation>تعذرت قراءة الصورة</translation>
    </message>
    <message>
        <source>it is not an image in a format this program reads (%1)</source>
        <translation>ليست صورة بصيغة يقرؤها هذا البرنامج (%1)</translation>
    </message>
    <message>
        <source>it has %1 x %2 pixels, more than %3 million</source>
        <translation>أبعادها %1 × %2 بكسل، أي أكثر من %3 مليون بكسل</translation>
    </message>
    <message>
        <source>it cannot be decoded (%1)</source>
        <translation>تعذر فك ترميزها (%1)</translation>
    </message>
    <message>
        <source>The image &quot;%1&quot; cannot be used: %2.</source>
        <translation>لا يمكن استخدام الصورة &quot;%1&quot;: %2.</translation>
    </message>
    <message>
        <source>it is not a file</source>
        <translation>ليست ملفًا</translation>
    </message>
    <message>
        <source>it does not exist</source>
        <translation>غير موجودة</translation>
    </message>
    <message>
        <source>it is larger than %1 MiB</source>
        <translation>حجمها أكبر من %1 ميبيبايت</translation>
    </message>
    <message>
        <source>the paper size %1 x %2 mm is out of range</source>
        <translation>مقاس الورق %1 × %2 مم خارج النطاق</translation>
    </message>
    <message>
        <source>the margins leave no room on the page</source>
        <translation>لا تترك الهوامش مساحة على الصفحة</translation>
    </message>
    <message>
        <source>the band &quot;%1&quot; must print 0 to 100000 rows</source>
        <translation>يجب أن يطبع المقطع &quot;%1&quot; من 0 إلى 100000 صف</translation>
    </message>
    <message>
        <source>the band &quot;%1&quot; must have 1 to 100 columns</source>
        <translation>يجب أن يكون عدد أعمدة المقطع &quot;%1&quot; من 1 إلى 100</translation>
    </message>
    <message>
        <source>the font height of &quot;%1&quot; is out of range</source>
        <translation>ارتفاع خط &quot;%1&quot; خارج النطاق</translation>
    </message>
    <message>
        <source>the rotation of &quot;%1&quot; must be 0, 90, 180 or 270</source>
        <translation>يجب أن يكون تدوير &quot;%1&quot; إحدى القيم 0 أو 90 أو 180 أو 270</translation>
    </message>
    <message>
        <source>the symbol size settings of &quot;%1&quot; are out of range</source>
        <translation>إعدادات مقاس الرمز &quot;%1&quot; خارج النطاق</translation>
    </message>
    <message>
        <source>the %1 of &quot;%2&quot; is not valid Base64</source>
        <translation>قيمة %1 في &quot;%2&quot; ليست Base64 صالحة</translation>
    </message>
    <message>
        <source>A page needs a name.</source>
        <translation>تحتاج الصفحة إلى اسم.</translation>
    </message>
    <message>
        <source>The name &quot;%1&quot; is already used in the report.</source>
        <translation>الاسم &quot;%1&quot; مستخدم في التقرير من قبل.</translation>
    </message>
    <message>
        <source>The number of copies must be between 1 and %1.</source>
        <translation>يجب أن يكون عدد النسخ بين 1 و%1.</translation>
    </message>
    <message>
        <source>line %1, column %2: %3</source>
        <translation>السطر %1، العمود %2: %3</translation>
    </message>
    <message>
        <source>An object needs a name.</source>
        <translation>يحتاج العنصر إلى اسم.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot hold &quot;%2&quot;.</source>
        <translation>لا يمكن أن يحوي &quot;%1&quot; العنصر &quot;%2&quot;.</translation>
    </message>
    <message>
        <source>An object on &quot;%1&quot; has no name.</source>
        <translation>أحد العناصر على &quot;%1&quot; بلا اسم.</translation>
    </message>
    <message>
        <source>at %1 dpi the QR symbol&apos;s modules are 1 pixel wide and may not scan; %2 dpi or more gives them 2</source>
        <translation>بدقة %1 نقطة في البوصة يكون عرض خلايا رمز QR بكسلًا واحدًا وقد لا يُقرأ؛ دقة %2 نقطة في البوصة أو أكثر تجعل عرضها بكسلين</translation>
    </message>
    <message>
        <source>error: %1</source>
        <translation>خطأ: %1</translation>
    </message>
    <message>
        <source>warning: %1</source>
        <translation>تحذير: %1</translation>
    </message>
    <message>
        <source>error: %1: %2</source>
        <translation>خطأ: %1: %2</translation>
    </message>
    <message>
        <source>warning: %1: %2</source>
        <translation>تحذير: %1: %2</translation>
    </message>
    <message>
        <source>the text (%1 bytes) is too long for a QR symbol at level %2 in the room the views beside it leave; it holds %3 (%4 bytes)</source>
        <translation>النص (حجمه %1 بايت) أطول من أن يتسع له رمز QR في المستوى %2 في المساحة التي تتركها العناصر المجاورة له؛ يحوي الرمز %3 (حجمه %4 بايت)</translation>
    </message>
    <message>
        <source>the QR symbol was made smaller to stay clear of the views beside it (module %1 mm)</source>
        <translation>صُغِّر رمز QR كي لا يغطي العناصر المجاورة له (الخلية %1 مم)</translation>
    </message>
    <message>
        <source>prints over &quot;%1&quot; on page %2</source>
        <translation>يُطبع فوق &quot;%1&quot; في الصفحة %2</translation>
    </message>
    <message>
        <source>prints %1 mm into the page footers on page %2</source>
        <translation>يُطبع داخل تذييل الصفحة بمقدار %1 مم في الصفحة %2</translation>
    </message>
    <message numerus="yes">
        <source>QR modules of %1 mm (%2) are too small for ticket printers, which need at least %3 mm and %4 dots; the payload of %n bytes fills a version %5 symbol that holds %6 at level %7 (%8 in the largest symbol)</source>
        <translation>
            <numerusform>خلايا رمز QR بمقاس %1 مم (%2) أصغر مما تحتاجه طابعات البطاقات: %3 مم على الأقل، وعدد نقاط لا يقل عن %4؛ المحتوى الفارغ يملأ رمزًا من الإصدار %5 يتسع لـ %6 في المستوى %7 (%8 في أكبر رمز)</numerusform>
            <numerusform>خلايا رمز QR بمقاس %1 مم (%2) أصغر مما تحتاجه طابعات البطاقات: %3 مم على الأقل، وعدد نقاط لا يقل عن %4؛ المحتوى البالغ بايتًا واحدًا يملأ رمزًا من الإصدار %5 يتسع لـ %6 في المستوى %7 (%8 في أكبر رمز)</numerusform>
            <numerusform>خلايا رمز QR بمقاس %1 مم (%2) أصغر مما تحتاجه طابعات البطاقات: %3 مم على الأقل، وعدد نقاط لا يقل عن %4؛ المحتوى البالغ بايتين يملأ رمزًا من الإصدار %5 يتسع لـ %6 في المستوى %7 (%8 في أكبر رمز)</numerusform>
            <numerusform>خلايا رمز QR بمقاس %1 مم (%2) أصغر مما تحتاجه طابعات البطاقات: %3 مم على الأقل، وعدد نقاط لا يقل عن %4؛ المحتوى البالغ %n بايتات يملأ رمزًا من الإصدار %5 يتسع لـ %6 في المستوى %7 (%8 في أكبر رمز)</numerusform>
            <numerusform>خلايا رمز QR بمقاس %1 مم (%2) أصغر مما تحتاجه طابعات البطاقات: %3 مم على الأقل، وعدد نقاط لا يقل عن %4؛ المحتوى البالغ %n بايتًا يملأ رمزًا من الإصدار %5 يتسع لـ %6 في المستوى %7 (%8 في أكبر رمز)</numerusform>
            <numerusform>خلايا رمز QR بمقاس %1 مم (%2) أصغر مما تحتاجه طابعات البطاقات: %3 مم على الأقل، وعدد نقاط لا يقل عن %4؛ المحتوى البالغ %n بايت يملأ رمزًا من الإصدار %5 يتسع لـ %6 في المستوى %7 (%8 في أكبر رمز)</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>QR modules of %1 mm (%2) are too small for ticket printers, which need at least %3 mm and %4 dots; the payload of %n characters fills a version %5 symbol that holds %6 at level %7 (%8 in the largest symbol)</source>
        <translation>
            <numerusform>خلايا رمز QR بمقاس %1 مم (%2) أصغر مما تحتاجه طابعات البطاقات: %3 مم على الأقل، وعدد نقاط لا يقل عن %4؛ المحتوى الفارغ يملأ رمزًا من الإصدار %5 يتسع لـ %6 في المستوى %7 (%8 في أكبر رمز)</numerusform>
            <numerusform>خلايا رمز QR بمقاس %1 مم (%2) أصغر مما تحتاجه طابعات البطاقات: %3 مم على الأقل، وعدد نقاط لا يقل عن %4؛ المحتوى البالغ حرفًا واحدًا يملأ رمزًا من الإصدار %5 يتسع لـ %6 في المستوى %7 (%8 في أكبر رمز)</numerusform>
            <numerusform>خلايا رمز QR بمقاس %1 مم (%2) أصغر مما تحتاجه طابعات البطاقات: %3 مم على الأقل، وعدد نقاط لا يقل عن %4؛ المحتوى البالغ حرفين يملأ رمزًا من الإصدار %5 يتسع لـ %6 في المستوى %7 (%8 في أكبر رمز)</numerusform>
            <numerusform>خلايا رمز QR بمقاس %1 مم (%2) أصغر مما تحتاجه طابعات البطاقات: %3 مم على الأقل، وعدد نقاط لا يقل عن %4؛ المحتوى البالغ %n أحرف يملأ رمزًا من الإصدار %5 يتسع لـ %6 في المستوى %7 (%8 في أكبر رمز)</numerusform>
            <numerusform>خلايا رمز QR بمقاس %1 مم (%2) أصغر مما تحتاجه طابعات البطاقات: %3 مم على الأقل، وعدد نقاط لا يقل عن %4؛ المحتوى البالغ %n حرفًا يملأ رمزًا من الإصدار %5 يتسع لـ %6 في المستوى %7 (%8 في أكبر رمز)</numerusform>
            <numerusform>خلايا رمز QR بمقاس %1 مم (%2) أصغر مما تحتاجه طابعات البطاقات: %3 مم على الأقل، وعدد نقاط لا يقل عن %4؛ المحتوى البالغ %n حرف يملأ رمزًا من الإصدار %5 يتسع لـ %6 في المستوى %7 (%8 في أكبر رمز)</numerusform>
        </translation>
    </message>
    <message>
        <source>reaches %1 mm beyond the left edge of the page</source>
        <translation>يتجاوز الحافة اليسرى للصفحة بمقدار %1 مم</translation>
    </message>
    <message>
        <source>reaches %1 mm beyond the top edge of the page</source>
        <translation>يتجاوز الحافة العليا للصفحة بمقدار %1 مم</translation>
    </message>
    <message>
        <source>reaches %1 mm beyond the right edge of the page</source>
        <translation>يتجاوز الحافة اليمنى للصفحة بمقدار %1 مم</translation>
    </message>
    <message>
        <source>reaches %1 mm beyond the bottom edge of the page</source>
        <translation>يتجاوز الحافة السفلى للصفحة بمقدار %1 مم</translation>
    </message>
    <message>
        <source>lies %1 mm from the left edge of the page, inside the %2 mm that printers leave blank</source>
        <translation>يقع على بعد %1 مم من الحافة اليسرى للصفحة، داخل الهامش الذي تتركه الطابعات فارغًا (%2 مم)</translation>
    </message>
    <message>
        <source>lies %1 mm from the top edge of the page, inside the %2 mm that printers leave blank</source>
        <translation>يقع على بعد %1 مم من الحافة العليا للصفحة، داخل الهامش الذي تتركه الطابعات فارغًا (%2 مم)</translation>
    </message>
    <message>
        <source>lies %1 mm from the right edge of the page, inside the %2 mm that printers leave blank</source>
        <translation>يقع على بعد %1 مم من الحافة اليمنى للصفحة، داخل الهامش الذي تتركه الطابعات فارغًا (%2 مم)</translation>
    </message>
    <message>
        <source>lies %1 mm from the bottom edge of the page, inside the %2 mm that printers leave blank</source>
        <translation>يقع على بعد %1 مم من الحافة السفلى للصفحة، داخل الهامش الذي تتركه الطابعات فارغًا (%2 مم)</translation>
    </message>
    <message>
        <source>prints %1 mm into the left margin on page %2</source>
        <translation>يُطبع داخل الهامش الأيسر بمقدار %1 مم في الصفحة %2</translation>
    </message>
    <message>
        <source>prints %1 mm into the top margin on page %2</source>
        <translation>يُطبع داخل الهامش العلوي بمقدار %1 مم في الصفحة %2</translation>
    </message>
    <message>
        <source>prints %1 mm into the right margin on page %2</source>
        <translation>يُطبع داخل الهامش الأيمن بمقدار %1 مم في الصفحة %2</translation>
    </message>
    <message>
        <source>prints %1 mm into the bottom margin on page %2</source>
        <translation>يُطبع داخل الهامش السفلي بمقدار %1 مم في الصفحة %2</translation>
    </message>
    <message numerus="yes">
        <source>its first %n characters</source>
        <translation>
            <numerusform>لا شيء منه</numerusform>
            <numerusform>حرفه الأول</numerusform>
            <numerusform>حرفيه الأولين</numerusform>
            <numerusform>أحرفه الـ %n الأولى</numerusform>
            <numerusform>أول %n حرفًا منه</numerusform>
            <numerusform>أول %n حرف منه</numerusform>
        </translation>
    </message>
    <message>
        <source>the attribute &quot;%1&quot; is not a whole number: &quot;%2&quot;</source>
        <translation>قيمة السمة &quot;%1&quot; ليست عددًا صحيحًا: &quot;%2&quot;</translation>
    </message>
    <message>
        <source>the attribute &quot;%1&quot; is not a number: &quot;%2&quot;</source>
        <translation>قيمة السمة &quot;%1&quot; ليست عددًا: &quot;%2&quot;</translation>
    </message>
    <message>
        <source>the attribute &quot;%1&quot; is not true or false: &quot;%2&quot;</source>
        <translation>قيمة السمة &quot;%1&quot; ليست true ولا false: &quot;%2&quot;</translation>
    </message>
    <message>
        <source>the attribute &quot;%1&quot; has an unknown value: &quot;%2&quot;</source>
        <translation>قيمة السمة &quot;%1&quot; غير معروفة: &quot;%2&quot;</translation>
    </message>
    <message>
        <source>the attribute &quot;%1&quot; is not a colour: &quot;%2&quot;</source>
        <translation>قيمة السمة &quot;%1&quot; ليست لونًا: &quot;%2&quot;</translation>
    </message>
    <message numerus="yes">
        <source>%n copies would make more than %1 pages.</source>
        <translation>
            <numerusform>بلا نسخ تتجاوز الصفحات %1 صفحة.</numerusform>
            <numerusform>نسخة واحدة تتجاوز بالصفحات %1 صفحة.</numerusform>
            <numerusform>نسختان تتجاوزان بالصفحات %1 صفحة.</numerusform>
            <numerusform>%n نسخ تتجاوز بالصفحات %1 صفحة.</numerusform>
            <numerusform>%n نسخة تتجاوز بالصفحات %1 صفحة.</numerusform>
            <numerusform>%n نسخة تتجاوز بالصفحات %1 صفحة.</numerusform>
        </translation>
    </message>
    <message>
        <source>The print offset of %1 mm to the left moves the ticket %2 mm past the paper&apos;s left edge; at most %3 mm fits.</source>
        <translation>إزاحة الطباعة بمقدار %1 مم إلى اليسار تُخرج البطاقة من الحافة اليسرى للورق بمقدار %2 مم؛ أقصى إزاحة ممكنة %3 مم.</translation>
    </message>
    <message>
        <source>The print offset of %1 mm upwards moves the ticket %2 mm past the paper&apos;s top edge; at most %3 mm fits.</source>
        <translation>إزاحة الطباعة بمقدار %1 مم إلى الأعلى تُخرج البطاقة من الحافة العليا للورق بمقدار %2 مم؛ أقصى إزاحة ممكنة %3 مم.</translation>
    </message>
    <message>
        <source>The print offset of %1 mm to the right moves the ticket %2 mm past the paper&apos;s right edge; at most %3 mm fits.</source>
        <translation>إزاحة الطباعة بمقدار %1 مم إلى اليمين تُخرج البطاقة من الحافة اليمنى للورق بمقدار %2 مم؛ أقصى إزاحة ممكنة %3 مم.</translation>
    </message>
    <message>
        <source>The print offset of %1 mm downwards moves the ticket %2 mm past the paper&apos;s bottom edge; at most %3 mm fits.</source>
        <translation>إزاحة الطباعة بمقدار %1 مم إلى الأسفل تُخرج البطاقة من الحافة السفلى للورق بمقدار %2 مم؛ أقصى إزاحة ممكنة %3 مم.</translation>
    </message>
    <message>
        <source>the print offset of %1 mm to the left moves it %2 mm past the paper&apos;s left edge; at most %3 mm fits for the whole ticket</source>
        <translation>إزاحة الطباعة بمقدار %1 مم إلى اليسار تُخرجه من الحافة اليسرى للورق بمقدار %2 مم؛ أقصى إزاحة ممكنة للبطاقة كلها %3 مم</translation>
    </message>
    <message>
        <source>the print offset of %1 mm upwards moves it %2 mm past the paper&apos;s top edge; at most %3 mm fits for the whole ticket</source>
        <translation>إزاحة الطباعة بمقدار %1 مم إلى الأعلى تُخرجه من الحافة العليا للورق بمقدار %2 مم؛ أقصى إزاحة ممكنة للبطاقة كلها %3 مم</translation>
    </message>
    <message>
        <source>the print offset of %1 mm to the right moves it %2 mm past the paper&apos;s right edge; at most %3 mm fits for the whole ticket</source>
        <translation>إزاحة الطباعة بمقدار %1 مم إلى اليمين تُخرجه من الحافة اليمنى للورق بمقدار %2 مم؛ أقصى إزاحة ممكنة للبطاقة كلها %3 مم</translation>
    </message>
    <message>
        <source>the print offset of %1 mm downwards moves it %2 mm past the paper&apos;s bottom edge; at most %3 mm fits for the whole ticket</source>
        <translation>إزاحة الطباعة بمقدار %1 مم إلى الأسفل تُخرجه من الحافة السفلى للورق بمقدار %2 مم؛ أقصى إزاحة ممكنة للبطاقة كلها %3 مم</translation>
    </message>
</context>
<context>
    <name>reportdesigner</name>
    <message>
        <source>Tag</source>
        <translation>الوسم</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>الاسم</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>يسار</translation>
    </message>
    <message>
        <source>Top</source>
        <translation>أعلى</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>العرض</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>الارتفاع</translation>
    </message>
    <message>
        <source>Frame left</source>
        <translation>الإطار الأيسر</translation>
    </message>
    <message>
        <source>Frame top</source>
        <translation>الإطار العلوي</translation>
    </message>
    <message>
        <source>Frame right</source>
        <translation>الإطار الأيمن</translation>
    </message>
    <message>
        <source>Frame bottom</source>
        <translation>الإطار السفلي</translation>
    </message>
    <message>
        <source>Frame width</source>
        <translation>سُمك الإطار</translation>
    </message>
    <message>
        <source>Frame colour</source>
        <translation>لون الإطار</translation>
    </message>
    <message>
        <source>Fill colour</source>
        <translation>لون التعبئة</translation>
    </message>
    <message>
        <source>Visible</source>
        <translation>مرئي</translation>
    </message>
    <message>
        <source>Move down with growth above</source>
        <translation>النزول مع تمدد ما فوقه</translation>
    </message>
    <message>
        <source>When below</source>
        <translation>إذا كان أسفله</translation>
    </message>
    <message>
        <source>When overlapped</source>
        <translation>إذا تداخل</translation>
    </message>
    <message>
        <source>Never</source>
        <translation>أبدًا</translation>
    </message>
    <message>
        <source>Data set</source>
        <translation>مجموعة البيانات</translation>
    </message>
    <message>
        <source>Data field</source>
        <translation>حقل البيانات</translation>
    </message>
    <message>
        <source>Letter</source>
        <translation>Letter</translation>
    </message>
    <message>
        <source>Legal</source>
        <translation>Legal</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>مخصص</translation>
    </message>
    <message>
        <source>Paper</source>
        <translation>الورق</translation>
    </message>
    <message>
        <source>Paper width (mm)</source>
        <translation>عرض الورق (مم)</translation>
    </message>
    <message>
        <source>Paper height (mm)</source>
        <translation>ارتفاع الورق (مم)</translation>
    </message>
    <message>
        <source>Orientation</source>
        <translation>الاتجاه</translation>
    </message>
    <message>
        <source>Portrait</source>
        <translation>عمودي</translation>
    </message>
    <message>
        <source>Landscape</source>
        <translation>أفقي</translation>
    </message>
    <message>
        <source>Left margin (mm)</source>
        <translation>الهامش الأيسر (مم)</translation>
    </message>
    <message>
        <source>Top margin (mm)</source>
        <translation>الهامش العلوي (مم)</translation>
    </message>
    <message>
        <source>Right margin (mm)</source>
        <translation>الهامش الأيمن (مم)</translation>
    </message>
    <message>
        <source>Bottom margin (mm)</source>
        <translation>الهامش السفلي (مم)</translation>
    </message>
    <message>
        <source>Band type</source>
        <translation>نوع المقطع</translation>
    </message>
    <message>
        <source>Report Title</source>
        <translation>عنوان التقرير</translation>
    </message>
    <message>
        <source>Page Header</source>
        <translation>رأس الصفحة</translation>
    </message>
    <message>
        <source>Master Data</source>
        <translation>البيانات الرئيسية</translation>
    </message>
    <message>
        <source>Detail Data</source>
        <translation>البيانات التفصيلية</translation>
    </message>
    <message>
        <source>Page Footer</source>
        <translation>تذييل الصفحة</translation>
    </message>
    <message>
        <source>Report Summary</source>
        <translation>ملخص التقرير</translation>
    </message>
    <message>
        <source>Master band</source>
        <translation>المقطع الرئيسي</translation>
    </message>
    <message>
        <source>Rows without data set</source>
        <translation>صفوف بلا مجموعة بيانات</translation>
    </message>
    <message>
        <source>Columns</source>
        <translation>الأعمدة</translation>
    </message>
    <message>
        <source>Column width</source>
        <translation>عرض العمود</translation>
    </message>
    <message>
        <source>Column gap</source>
        <translation>المسافة بين الأعمدة</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>النص</translation>
    </message>
    <message>
        <source>Font</source>
        <translation>الخط</translation>
    </message>
    <message>
        <source>Font size (pt)</source>
        <translation>حجم الخط (نقطة)</translation>
    </message>
    <message>
        <source>Bold</source>
        <translation>عريض</translation>
    </message>
    <message>
        <source>Italic</source>
        <translation>مائل</translation>
    </message>
    <message>
        <source>Underline</source>
        <translation>تسطير</translation>
    </message>
    <message>
        <source>Strike out</source>
        <translation>يتوسطه خط</translation>
    </message>
    <message>
        <source>Text colour</source>
        <translation>لون النص</translation>
    </message>
    <message>
        <source>Horizontal alignment</source>
        <translation>المحاذاة الأفقية</translation>
    </message>
    <message>
        <source>Centre</source>
        <translation>وسط</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>يمين</translation>
    </message>
    <message>
        <source>Justify</source>
        <translation>ضبط</translation>
    </message>
    <message>
        <source>Vertical alignment</source>
        <translation>المحاذاة العمودية</translation>
    </message>
    <message>
        <source>Bottom</source>
        <translation>أسفل</translation>
    </message>
    <message>
        <source>Word wrap</source>
        <translation>التفاف الكلمات</translation>
    </message>
    <message>
        <source>Direction</source>
        <translation>اتجاه الكتابة</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>تلقائي</translation>
    </message>
    <message>
        <source>Left to right</source>
        <translation>من اليسار إلى اليمين</translation>
    </message>
    <message>
        <source>Right to left</source>
        <translation>من اليمين إلى اليسار</translation>
    </message>
    <message>
        <source>Stretch to its text</source>
        <translation>تمديد مع النص</translation>
    </message>
    <message>
        <source>Shrink to fit</source>
        <translation>تصغير ليتسع</translation>
    </message>
    <message>
        <source>Smallest font (px, 0: 60 %)</source>
        <translation>أصغر خط (بكسل، 0: 60 %)</translation>
    </message>
    <message>
        <source>Image</source>
        <translation>الصورة</translation>
    </message>
    <message>
        <source>Sizing</source>
        <translation>التحجيم</translation>
    </message>
    <message>
        <source>Stretch</source>
        <translation>تمديد</translation>
    </message>
    <message>
        <source>Keep aspect ratio</source>
        <translation>الحفاظ على نسبة الأبعاد</translation>
    </message>
    <message>
        <source>Original size</source>
        <translation>الحجم الأصلي</translation>
    </message>
    <message>
        <source>Transparent</source>
        <translation>شفاف</translation>
    </message>
    <message>
        <source>Transparent colour</source>
        <translation>اللون الشفاف</translation>
    </message>
    <message>
        <source>High quality</source>
        <translation>جودة عالية</translation>
    </message>
    <message>
        <source>Error correction</source>
        <translation>تصحيح الأخطاء</translation>
    </message>
    <message>
        <source>Encoding</source>
        <translation>الترميز</translation>
    </message>
    <message>
        <source>Numeric</source>
        <translation>أرقام</translation>
    </message>
    <message>
        <source>Alphanumeric</source>
        <translation>أرقام وحروف</translation>
    </message>
    <message>
        <source>Byte</source>
        <translation>بايت</translation>
    </message>
    <message>
        <source>Quiet zone (modules)</source>
        <translation>الهامش الصامت (بالخلايا)</translation>
    </message>
    <message>
        <source>Module size</source>
        <translation>حجم الخلية</translation>
    </message>
    <message>
        <source>Show text</source>
        <translation>إظهار النص</translation>
    </message>
    <message>
        <source>Rotation</source>
        <translation>التدوير</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>التكبير</translation>
    </message>
    <message>
        <source>Colour</source>
        <translation>اللون</translation>
    </message>
    <message>
        <source>Line width</source>
        <translation>سُمك الخط المستقيم</translation>
    </message>
    <message>
        <source>Line colour</source>
        <translation>لون الخط المستقيم</translation>
    </message>
    <message>
        <source>General</source>
        <translation>عام</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>الموضع</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>البيانات</translation>
    </message>
    <message>
        <source>Frame</source>
        <translation>الإطار</translation>
    </message>
    <message>
        <source>Picture</source>
        <translation>صورة</translation>
    </message>
    <message>
        <source>QR Code</source>
        <translation>رمز QR</translation>
    </message>
    <message>
        <source>Line</source>
        <translation>خط مستقيم</translation>
    </message>
    <message>
        <source>Band</source>
        <translation>مقطع</translation>
    </message>
    <message>
        <source>Open Template</source>
        <translation>فتح قالب</translation>
    </message>
    <message>
        <source>Save Template As</source>
        <translation>حفظ القالب باسم</translation>
    </message>
    <message>
        <source>Save the changes to %1?</source>
        <translation>هل تريد حفظ التغييرات في %1؟</translation>
    </message>
    <message>
        <source>%1 already exists.
Do you want to replace it?</source>
        <translation>الملف %1 موجود من قبل.
هل تريد استبداله؟</translation>
    </message>
    <message>
        <source>The template %1 cannot be opened.
%2</source>
        <translation>تعذر فتح القالب %1.
%2</translation>
    </message>
    <message>
        <source>The template could not be saved to %1.
%2</source>
        <translation>تعذر حفظ القالب في %1.
%2</translation>
    </message>
    <message>
        <source>The report cannot be previewed.
%1</source>
        <translation>لا يمكن معاينة التقرير.
%1</translation>
    </message>
    <message>
        <source>The clipboard holds no report objects.</source>
        <translation>لا تحوي الحافظة عناصر تقرير.</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;ملف</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;تحرير</translation>
    </message>
    <message>
        <source>&amp;Insert</source>
        <translation>&amp;إدراج</translation>
    </message>
    <message>
        <source>&amp;Arrange</source>
        <translation>ترتي&amp;ب</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;عرض</translation>
    </message>
    <message>
        <source>&amp;Report</source>
        <translation>تقري&amp;ر</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>م&amp;ساعدة</translation>
    </message>
    <message>
        <source>Commands</source>
        <translation>الأوامر</translation>
    </message>
    <message>
        <source>Recent &amp;Files</source>
        <translation>الملفات ال&amp;أخيرة</translation>
    </message>
    <message>
        <source>&amp;Band</source>
        <translation>م&amp;قطع</translation>
    </message>
    <message>
        <source>&amp;New Report</source>
        <translation>تقرير &amp;جديد</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>&amp;فتح...</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;حفظ</translation>
    </message>
    <message>
        <source>Save &amp;As...</source>
        <translation>حفظ &amp;باسم...</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>إ&amp;غلاق</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;خروج</translation>
    </message>
    <message>
        <source>&amp;Manual</source>
        <translation>&amp;دليل الاستخدام</translation>
    </message>
    <message>
        <source>&amp;Keyboard Shortcuts</source>
        <translation>&amp;اختصارات لوحة المفاتيح</translation>
    </message>
    <message>
        <source>&amp;About Morvenda</source>
        <translation>&amp;حول Morvenda</translation>
    </message>
    <message>
        <source>Keyboard Shortcuts</source>
        <translation>اختصارات لوحة المفاتيح</translation>
    </message>
    <message>
        <source>Morvenda %1
The ticket designer of the Kestrova weighbridge.</source>
        <translation>Morvenda %1
مصمم بطاقات ميزان الشاحنات Kestrova.</translation>
    </message>
    <message>
        <source>No manual is installed (looked for %1).</source>
        <translation>دليل الاستخدام غير مثبت (بُحث عنه في %1).</translation>
    </message>
    <message>
        <source>Pre&amp;view</source>
        <translation>&amp;معاينة</translation>
    </message>
    <message>
        <source>&amp;Variables...</source>
        <translation>المت&amp;غيرات...</translation>
    </message>
    <message>
        <source>Report &amp;Data...</source>
        <translation>&amp;بيانات التقرير...</translation>
    </message>
    <message>
        <source>&amp;Check Template</source>
        <translation>&amp;فحص القالب</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;تراجع</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;إعادة</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>&amp;قص</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;نسخ</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>&amp;لصق</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;حذف</translation>
    </message>
    <message>
        <source>Select &amp;All</source>
        <translation>تحديد ال&amp;كل</translation>
    </message>
    <message>
        <source>Add &amp;Page</source>
        <translation>إضافة &amp;صفحة</translation>
    </message>
    <message>
        <source>Delete Pa&amp;ge</source>
        <translation>&amp;حذف الصفحة</translation>
    </message>
    <message>
        <source>Align &amp;Left Edges</source>
        <translation>محاذاة الحواف ال&amp;يسرى</translation>
    </message>
    <message>
        <source>Align &amp;Right Edges</source>
        <translation>محاذاة الحواف الي&amp;منى</translation>
    </message>
    <message>
        <source>Align &amp;Bottom Edges</source>
        <translation>محاذاة الحواف ال&amp;سفلية</translation>
    </message>
    <message>
        <source>Align Horizontal &amp;Centres</source>
        <translation>محاذاة المراكز الأ&amp;فقية</translation>
    </message>
    <message>
        <source>Align &amp;Vertical Centres</source>
        <translation>محاذاة المراكز العمو&amp;دية</translation>
    </message>
    <message>
        <source>Same &amp;Width</source>
        <translation>العرض &amp;نفسه</translation>
    </message>
    <message>
        <source>Same &amp;Height</source>
        <translation>الا&amp;رتفاع نفسه</translation>
    </message>
    <message>
        <source>Distribute V&amp;ertically</source>
        <translation>توزيع عم&amp;ودي</translation>
    </message>
    <message>
        <source>Bring to &amp;Front</source>
        <translation>&amp;إحضار إلى المقدمة</translation>
    </message>
    <message>
        <source>Send to Bac&amp;k</source>
        <translation>إرسال إلى ال&amp;خلف</translation>
    </message>
    <message>
        <source>Zoom &amp;In</source>
        <translation>&amp;تكبير</translation>
    </message>
    <message>
        <source>Zoom &amp;Out</source>
        <translation>ت&amp;صغير</translation>
    </message>
    <message>
        <source>&amp;Actual Size</source>
        <translation>الحجم ال&amp;فعلي</translation>
    </message>
    <message>
        <source>Fit &amp;Page</source>
        <translation>ملاءمة الصف&amp;حة</translation>
    </message>
    <message>
        <source>Show &amp;Grid</source>
        <translation>إظهار ال&amp;شبكة</translation>
    </message>
    <message>
        <source>&amp;Snap to Grid</source>
        <translation>الالتصا&amp;ق بالشبكة</translation>
    </message>
    <message>
        <source>Grid S&amp;tep...</source>
        <translation>&amp;خطوة الشبكة...</translation>
    </message>
    <message>
        <source>&amp;Mirror Selection</source>
        <translation>عكس اتجا&amp;ه المحدد</translation>
    </message>
    <message>
        <source>Mirror &amp;Page</source>
        <translation>عكس اتجاه ال&amp;صفحة</translation>
    </message>
    <message>
        <source>Mirror</source>
        <translation>عكس الاتجاه</translation>
    </message>
    <message>
        <source>&amp;Millimetres</source>
        <translation>&amp;مليمترات</translation>
    </message>
    <message>
        <source>&amp;Centimetres</source>
        <translation>&amp;سنتيمترات</translation>
    </message>
    <message>
        <source>&amp;Inches</source>
        <translation>&amp;بوصات</translation>
    </message>
    <message>
        <source>&amp;Layout Units (1/96 inch)</source>
        <translation>وحدات ال&amp;تخطيط (1/96 بوصة)</translation>
    </message>
    <message>
        <source>Rulers from &amp;Right Edge</source>
        <translation>المساطر من الحافة الي&amp;منى</translation>
    </message>
    <message>
        <source>Snap to G&amp;uides</source>
        <translation>الالتصاق بخطوط الإ&amp;رشاد</translation>
    </message>
    <message>
        <source>Show E&amp;xpressions</source>
        <translation>إظهار التع&amp;بيرات</translation>
    </message>
    <message>
        <source>Show &amp;Demo Values</source>
        <translation>إظهار القيم الت&amp;جريبية</translation>
    </message>
    <message>
        <source>&amp;Language</source>
        <translation>ال&amp;لغة</translation>
    </message>
    <message>
        <source>&amp;Automatic (from the system)</source>
        <translation>&amp;تلقائي (من النظام)</translation>
    </message>
    <message>
        <source>The designer shows the language you chose the next time it starts.</source>
        <translation>يظهر المصمم باللغة التي اخترتها عند تشغيله في المرة القادمة.</translation>
    </message>
    <message>
        <source>The values cannot be shown: %1</source>
        <translation>تعذر إظهار القيم: %1</translation>
    </message>
    <message>
        <source>Move</source>
        <translation>نقل</translation>
    </message>
    <message>
        <source>Resize</source>
        <translation>تغيير الحجم</translation>
    </message>
    <message>
        <source>Insert %1</source>
        <translation>إدراج %1</translation>
    </message>
    <message>
        <source>Change %1</source>
        <translation>تغيير %1</translation>
    </message>
    <message>
        <source>Edit Text</source>
        <translation>تحرير النص</translation>
    </message>
    <message>
        <source>Edit Script</source>
        <translation>تحرير البرنامج النصي</translation>
    </message>
    <message>
        <source>Insert Field</source>
        <translation>إدراج حقل</translation>
    </message>
    <message>
        <source>Rectangle</source>
        <translation>مستطيل</translation>
    </message>
    <message>
        <source>Page</source>
        <translation>صفحة</translation>
    </message>
    <message>
        <source>Data Page</source>
        <translation>صفحة البيانات</translation>
    </message>
    <message>
        <source>Report</source>
        <translation>التقرير</translation>
    </message>
    <message>
        <source>Properties</source>
        <translation>الخصائص</translation>
    </message>
    <message>
        <source>Report Tree</source>
        <translation>شجرة التقرير</translation>
    </message>
    <message>
        <source>Script</source>
        <translation>البرنامج النصي</translation>
    </message>
    <message>
        <source>Check</source>
        <translation>الفحص</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>Unknown names</source>
        <translation>أسماء غير معروفة</translation>
    </message>
    <message>
        <source>Expressions</source>
        <translation>التعبيرات</translation>
    </message>
    <message>
        <source>Text cut</source>
        <translation>نص مقطوع</translation>
    </message>
    <message>
        <source>Text shrunk</source>
        <translation>نص مصغّر</translation>
    </message>
    <message>
        <source>Characters without a font</source>
        <translation>حروف لا يرسمها أي خط</translation>
    </message>
    <message>
        <source>QR payload</source>
        <translation>محتوى رمز QR</translation>
    </message>
    <message>
        <source>QR module size</source>
        <translation>حجم خلية رمز QR</translation>
    </message>
    <message>
        <source>Outside the page</source>
        <translation>خارج الصفحة</translation>
    </message>
    <message>
        <source>Near the page edge</source>
        <translation>قرب حافة الصفحة</translation>
    </message>
    <message>
        <source>Overlaps</source>
        <translation>تداخلات</translation>
    </message>
    <message>
        <source>Preparation</source>
        <translation>الإعداد</translation>
    </message>
    <message>
        <source>%1: the value does not fit, and what does not fit is not printed (Report &gt; Check Template lists every finding).</source>
        <translation>%1: القيمة لا تتسع، وما لا يتسع لا يُطبع (يعرض «التقرير &gt; فحص القالب» كل الملاحظات).</translation>
    </message>
    <message>
        <source>The check found nothing that would print badly.</source>
        <translation>لم يجد الفحص شيئًا سيُطبع على نحو معيب.</translation>
    </message>
    <message>
        <source>Variables</source>
        <translation>المتغيرات</translation>
    </message>
    <message>
        <source>Property</source>
        <translation>الخاصية</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>القيمة</translation>
    </message>
    <message>
        <source>(none)</source>
        <translation>(لا شيء)</translation>
    </message>
    <message>
        <source>%1, %2 × %3 px</source>
        <translation>%1، %2 × %3 بكسل</translation>
    </message>
    <message>
        <source>Choose Image</source>
        <translation>اختيار صورة</translation>
    </message>
    <message>
        <source>Images (*.png *.jpg *.jpeg *.bmp *.gif)</source>
        <translation>الصور (*.png *.jpg *.jpeg *.bmp *.gif)</translation>
    </message>
    <message>
        <source>(mixed)</source>
        <translation>(مختلطة)</translation>
    </message>
    <message>
        <source>Fields and variables (double-click to insert)</source>
        <translation>الحقول والمتغيرات (انقر نقرًا مزدوجًا للإدراج)</translation>
    </message>
    <message>
        <source>Category</source>
        <translation>الفئة</translation>
    </message>
    <message>
        <source>Value (expression)</source>
        <translation>القيمة (تعبير)</translation>
    </message>
    <message>
        <source>Report Data</source>
        <translation>بيانات التقرير</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>معاينة</translation>
    </message>
    <message>
        <source>Grid Step</source>
        <translation>خطوة الشبكة</translation>
    </message>
    <message>
        <source>Grid step (1/96 inch):</source>
        <translation>خطوة الشبكة (1/96 بوصة):</translation>
    </message>
    <message>
        <source>Zoom %1%</source>
        <translation>التكبير %1%</translation>
    </message>
    <message>
        <source>Unsaved work on %1 from %2 was kept when the designer last ended.

Restore it now?
Yes: restore it. No: discard it. Cancel: keep it and ask again at the next start.</source>
        <translation>احتفظ المصمم عند آخر إغلاق له بنسخة من عمل غير محفوظ على %1 من %2.

هل تريد استعادته الآن؟
نعم: استعادته. لا: حذف هذه النسخة. إلغاء: إبقاؤها والسؤال مرة أخرى عند التشغيل التالي.</translation>
    </message>
    <message>
        <source>Unsaved work on %1 from %2 cannot be restored: %3.
It was not loaded and is kept as %4.</source>
        <translation>تعذرت استعادة العمل غير المحفوظ على %1 من %2: %3.
لم يُحمَّل، وبقيت نسخته في %4.</translation>
    </message>
    <message>
        <source>The unsaved work on %1 cannot be restored.
%2</source>
        <translation>تعذرت استعادة العمل غير المحفوظ على %1.
%2</translation>
    </message>
    <message>
        <source>Restore Unsaved Work</source>
        <translation>استعادة العمل غير المحفوظ</translation>
    </message>
    <message>
        <source>an unknown time</source>
        <translation>وقت غير معروف</translation>
    </message>
    <message>
        <source>No recovery copy: %1</source>
        <translation>لا توجد نسخة استرداد: %1</translation>
    </message>
    <message>
        <source>Modified</source>
        <translation>معدَّل</translation>
    </message>
    <message>
        <source>cannot create the folder %1</source>
        <translation>لا يمكن إنشاء المجلد %1</translation>
    </message>
    <message>
        <source>cannot create the folder %1: %2</source>
        <translation>لا يمكن إنشاء المجلد %1: %2</translation>
    </message>
    <message>
        <source>cannot use the folder %1: %2</source>
        <translation>لا يمكن استخدام المجلد %1: %2</translation>
    </message>
    <message>
        <source>the folder %1 is not a folder of this user</source>
        <translation>المجلد %1 ليس من مجلدات هذا المستخدم</translation>
    </message>
    <message>
        <source>cannot make the folder %1 private: %2</source>
        <translation>لا يمكن جعل المجلد %1 خاصًا: %2</translation>
    </message>
    <message>
        <source>cannot write %1: %2</source>
        <translation>لا يمكن كتابة %1: %2</translation>
    </message>
    <message>
        <source>it cannot be opened: %1</source>
        <translation>لا يمكن فتحها: %1</translation>
    </message>
    <message>
        <source>it belongs to another user</source>
        <translation>مالكها مستخدم آخر</translation>
    </message>
    <message>
        <source>it is larger than any template can be</source>
        <translation>حجمها أكبر مما يمكن أن يبلغه أي قالب</translation>
    </message>
    <message>
        <source>it cannot be read</source>
        <translation>لا يمكن قراءتها</translation>
    </message>
    <message>
        <source>it is not a recovery copy</source>
        <translation>ليست نسخة استرداد</translation>
    </message>
    <message>
        <source>its description is cut short</source>
        <translation>وصفها مبتور</translation>
    </message>
    <message>
        <source>its description cannot be read (%1)</source>
        <translation>لا يمكن قراءة وصفها (%1)</translation>
    </message>
    <message>
        <source>it was written by an older version of the program (format %1, this version reads format %2)</source>
        <translation>كتبها إصدار أقدم من البرنامج (الصيغة %1، وهذا الإصدار يقرأ الصيغة %2)</translation>
    </message>
    <message>
        <source>it was written by a newer version of the program (format %1, this version reads format %2)</source>
        <translation>كتبها إصدار أحدث من البرنامج (الصيغة %1، وهذا الإصدار يقرأ الصيغة %2)</translation>
    </message>
    <message>
        <source>it was made for another user</source>
        <translation>أُنشئت لمستخدم آخر</translation>
    </message>
    <message>
        <source>its time cannot be read</source>
        <translation>لا يمكن قراءة وقتها</translation>
    </message>
    <message>
        <source>it is cut short (%1 of %2 bytes)</source>
        <translation>ناقصة (فيها %1 من %2 بايت)</translation>
    </message>
    <message>
        <source>its content does not match its checksum</source>
        <translation>محتواها لا يطابق مجموعها الاختباري</translation>
    </message>
    <message>
        <source>the template in it cannot be read: %1</source>
        <translation>لا يمكن قراءة القالب الذي فيها: %1</translation>
    </message>
    <message>
        <source>Roll 80 mm</source>
        <translation>لفافة 80 مم</translation>
    </message>
    <message>
        <source>Roll 58 mm</source>
        <translation>لفافة 58 مم</translation>
    </message>
    <message>
        <source>Height grows with content (roll)</source>
        <translation>يطول مع المحتوى (لفافة)</translation>
    </message>
    <message>
        <source>Background picture (designer only)</source>
        <translation>صورة الخلفية (في المصمم فقط)</translation>
    </message>
    <message>
        <source>mm</source>
        <translation>مم</translation>
    </message>
    <message>
        <source>cm</source>
        <translation>سم</translation>
    </message>
    <message>
        <source>in</source>
        <translation>بوصة</translation>
    </message>
    <message>
        <source>/96 in</source>
        <translation>/96 بوصة</translation>
    </message>
    <message>
        <source>The manual is %1.
No program to open it was found on this computer (the desktop&apos;s xdg-open is missing or failed): open the file with a web browser.</source>
        <translation>الدليل في %1.
لم يُعثر على برنامج لفتحه على هذا الحاسوب (أداة سطح المكتب xdg-open غير موجودة أو أخفقت): افتح الملف بمتصفح ويب.</translation>
    </message>
    <message>
        <source>%1 lies outside the page: what is beyond the sheet&apos;s edge is not printed.</source>
        <translation>%1 يقع خارج الصفحة: ما يتجاوز حافة الورقة لا يُطبع.</translation>
    </message>
    <message>
        <source>“%1” is not taken: its separator can be read as a decimal sign or as a thousands separator. Write the decimal sign as %2, without thousands separators, for example %3.</source>
        <translation>لم تُقبل «%1»: يمكن أن يُقرأ الفاصل فيها علامةً عشرية أو فاصلًا للآلاف. اكتب العلامة العشرية %2، بلا فواصل للآلاف، مثل %3.</translation>
    </message>
    <message>
        <source>“%1” is not taken: it is not a number.</source>
        <translation>لم تُقبل «%1»: ليست عددًا.</translation>
    </message>
    <message>
        <source>“%1” is not taken: this field takes whole numbers only.</source>
        <translation>لم تُقبل «%1»: هذا الحقل يقبل الأعداد الصحيحة فقط.</translation>
    </message>
    <message>
        <source>“%1” is not taken: the value must lie between %2 and %3.</source>
        <translation>لم تُقبل «%1»: يجب أن تكون القيمة بين %2 و%3.</translation>
    </message>
    <message>
        <source>%1 or %2</source>
        <translation>%1 أو %2</translation>
    </message>
    <message>
        <source>No findings</source>
        <translation>لا ملاحظات</translation>
    </message>
    <message>
        <source>The template was saved. The check finds %1 in it: they are marked on the canvas, and Report &gt; Check Template (F7) lists them.</source>
        <translation>حُفظ القالب. وجد الفحص فيه: %1. وهي معلَّمة على مساحة التصميم، ويعرضها «التقرير &gt; فحص القالب» (F7).</translation>
    </message>
    <message>
        <source>Content a ticket must show</source>
        <translation>محتوى يجب أن تظهره البطاقة</translation>
    </message>
    <message>
        <source>Printed over other objects</source>
        <translation>مطبوع فوق عناصر أخرى</translation>
    </message>
    <message>
        <source>Printed into the margins</source>
        <translation>مطبوع داخل الهوامش</translation>
    </message>
    <message>
        <source>Untitled</source>
        <comment>a template without a file, inside a sentence</comment>
        <translation>قالب بلا اسم</translation>
    </message>
    <message>
        <source>Dupl&amp;icate</source>
        <translation>تكرا&amp;ر</translation>
    </message>
    <message>
        <source>Edit Te&amp;xt...</source>
        <translation>تحرير الن&amp;ص...</translation>
    </message>
    <message>
        <source>Align T&amp;op Edges</source>
        <translation>محاذاة الحواف ال&amp;علوية</translation>
    </message>
    <message>
        <source>Distribute Hori&amp;zontally</source>
        <translation>توزيع أف&amp;قي</translation>
    </message>
    <message>
        <source>&amp;Fit Width</source>
        <translation>ملاءمة ال&amp;عرض</translation>
    </message>
    <message>
        <source>Mirror Ba&amp;nd</source>
        <translation>عكس اتجاه المق&amp;طع</translation>
    </message>
    <message>
        <source>U&amp;nits</source>
        <translation>الوح&amp;دات</translation>
    </message>
    <message>
        <source>Show Longest &amp;Values</source>
        <translation>إظهار القيم الأ&amp;طول</translation>
    </message>
    <message>
        <source>&amp;Text</source>
        <translation>مربع &amp;نص</translation>
    </message>
    <message>
        <source>&amp;Picture</source>
        <translation>&amp;صورة</translation>
    </message>
    <message>
        <source>&amp;QR Code</source>
        <translation>&amp;رمز QR</translation>
    </message>
    <message>
        <source>&amp;Line</source>
        <translation>&amp;خط مستقيم</translation>
    </message>
    <message>
        <source>&amp;Rectangle</source>
        <translation>&amp;مستطيل</translation>
    </message>
    <message>
        <source>Report &amp;Title</source>
        <translation>&amp;عنوان التقرير</translation>
    </message>
    <message>
        <source>Page &amp;Header</source>
        <translation>&amp;رأس الصفحة</translation>
    </message>
    <message>
        <source>&amp;Master Data</source>
        <translation>ال&amp;بيانات الرئيسية</translation>
    </message>
    <message>
        <source>&amp;Detail Data</source>
        <translation>البيانات ال&amp;تفصيلية</translation>
    </message>
    <message>
        <source>Page &amp;Footer</source>
        <translation>ت&amp;ذييل الصفحة</translation>
    </message>
    <message>
        <source>Report &amp;Summary</source>
        <translation>&amp;ملخص التقرير</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <comment>errors, warnings</comment>
        <translation>%1، %2</translation>
    </message>
    <message numerus="yes">
        <source>%n error(s)</source>
        <translation>
            <numerusform>لا أخطاء</numerusform>
            <numerusform>خطأ واحد</numerusform>
            <numerusform>خطآن</numerusform>
            <numerusform>%n أخطاء</numerusform>
            <numerusform>%n خطأً</numerusform>
            <numerusform>%n خطأ</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n warning(s)</source>
        <translation>
            <numerusform>لا تحذيرات</numerusform>
            <numerusform>تحذير واحد</numerusform>
            <numerusform>تحذيران</numerusform>
            <numerusform>%n تحذيرات</numerusform>
            <numerusform>%n تحذيرًا</numerusform>
            <numerusform>%n تحذير</numerusform>
        </translation>
    </message>
    <message>
        <source>&amp;Choose Image…</source>
        <translation>&amp;اختيار صورة…</translation>
    </message>
    <message>
        <source>&amp;Remove Image</source>
        <translation>إ&amp;زالة الصورة</translation>
    </message>
    <message>
        <source>Text</source>
        <comment>the kind of object</comment>
        <translation>مربع نص</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <comment>a data field: its title, then its name</comment>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>From the right-hand edge of the printable area to the object&apos;s right-hand edge, as the ruler counts</source>
        <translation>من الحافة اليمنى للمنطقة القابلة للطباعة إلى الحافة اليمنى للعنصر، كما تعدّ المسطرة</translation>
    </message>
</context>
</TS>
