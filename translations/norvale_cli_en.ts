<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>CliText</name>
    <message numerus="yes">
        <source>%n cookies imported</source>
        <translation>
            <numerusform>%n cookie imported</numerusform>
            <numerusform>%n cookies imported</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n pictures failed:</source>
        <translation>
            <numerusform>%n picture failed:</numerusform>
            <numerusform>%n pictures failed:</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n pictures failed (--verbose lists them)</source>
        <translation>
            <numerusform>%n picture failed (--verbose lists it)</numerusform>
            <numerusform>%n pictures failed (--verbose lists them)</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n videos skipped (the setting videos downloads them)</source>
        <translation>
            <numerusform>%n video skipped (the setting videos downloads videos)</numerusform>
            <numerusform>%n videos skipped (the setting videos downloads them)</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n videos</source>
        <translation>
            <numerusform>%n video</numerusform>
            <numerusform>%n videos</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n protected albums skipped (no password given; --cookies can unlock them)</source>
        <translation>
            <numerusform>%n protected album skipped (no password given; --cookies can unlock it)</numerusform>
            <numerusform>%n protected albums skipped (no password given; --cookies can unlock them)</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>NORVALE_STORE_PASSWORD: %n line(s) without a store left unused (each line is STORE:PASSWORD)</source>
        <translation>
            <numerusform>NORVALE_STORE_PASSWORD: %n line without a store left unused (each line is STORE:PASSWORD)</numerusform>
            <numerusform>NORVALE_STORE_PASSWORD: %n lines without a store left unused (each line is STORE:PASSWORD)</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n files checked</source>
        <translation>
            <numerusform>%n file checked</numerusform>
            <numerusform>%n files checked</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n missing or damaged</source>
        <translation>
            <numerusform>%n missing or damaged</numerusform>
            <numerusform>%n missing or damaged</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n albums no longer listed</source>
        <translation>
            <numerusform>%n album no longer listed</numerusform>
            <numerusform>%n albums no longer listed</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n followed addresses checked</source>
        <translation>
            <numerusform>%n followed address checked</numerusform>
            <numerusform>%n followed addresses checked</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n could not be listed</source>
        <translation>
            <numerusform>%n could not be listed</numerusform>
            <numerusform>%n could not be listed</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n new albums</source>
        <translation>
            <numerusform>%n new album</numerusform>
            <numerusform>%n new albums</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n originals did not arrive and were replaced by their big copy</source>
        <translation>
            <numerusform>%n original did not arrive and was replaced by its big copy</numerusform>
            <numerusform>%n originals did not arrive and were replaced by their big copy</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n albums removed by the site (never asked for again)</source>
        <translation>
            <numerusform>%n album removed by the site (never asked for again)</numerusform>
            <numerusform>%n albums removed by the site (never asked for again)</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n of the failed pictures removed by the site</source>
        <translation>
            <numerusform>%n of the failed pictures removed by the site</numerusform>
            <numerusform>%n of the failed pictures removed by the site</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n albums listed now are marked as seen: a sync downloads only albums listed after them</source>
        <translation>
            <numerusform>%n album listed now is marked as seen: a sync downloads only albums listed after it</numerusform>
            <numerusform>%n albums listed now are marked as seen: a sync downloads only albums listed after them</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n protected (no password)</source>
        <translation>
            <numerusform>%n protected (no password)</numerusform>
            <numerusform>%n protected (no password)</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n removed by the site</source>
        <translation>
            <numerusform>%n removed by the site</numerusform>
            <numerusform>%n removed by the site</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n seen when followed</source>
        <translation>
            <numerusform>%n seen when followed</numerusform>
            <numerusform>%n seen when followed</numerusform>
        </translation>
    </message>
</context>
</TS>
