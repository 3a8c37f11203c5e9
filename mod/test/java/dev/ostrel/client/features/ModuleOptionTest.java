package dev.ostrel.client.features;

import static org.junit.jupiter.api.Assertions.assertEquals;

import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;

class ModuleOptionTest {
    @ParameterizedTest(name = "{0}..{1} step {2}: {4} -> parse {5}, store {6}, display {7}")
    @CsvSource(delimiter = '|', value = {
        // min | max | step | unit | text   | parsed | stored | shown
        "1.5   | 8   | 0.5  | ×    | 1.0    | 1.5    | 1.5    | 1.5×",
        "0     | 10  | 0.5  | ×    | 1      | 1.0    | 1.0    | 1.0×",
        "1     | 10  | 1    | ' s' | 3      | 3      | 3      | 3 s",
        "0     | 100 | 5    | %    | 250%   | 100    | 100    | 100%",
        "0     | 100 | 5    | %    | 47%    | 45     | 45     | 45%",
        "1.5   | 8   | 0.5  | ×    | 1.5×   | 1.5    | 1.5    | 1.5×",
        "2     | 16  | 1    | ×    | abc    | 8      | 8      | 8×",
        "2     | 16  | 1    | ×    | ''     | 8      | 8      | 8×",
        "0.6   | 1.8 | 0.1  | ×    | 1.04   | 1.0    | 1.0    | 1.0×",
        "0     | 10  | 0    | ''   | 2.25   | 2.25   | 2.3    | 2.3",
        "0     | 10  | 0    | ''   | 7      | 7      | 7      | 7",
    })
    void slidersParseSnapAndFormat(double min, double max, double step, String unit, String text, double parsed,
                                   String stored, String shown) {
        double def = min == 2 ? 8 : min;
        ModuleOption o = ModuleOption.slider("k", "K", def, min, max, step, unit);
        double v = o.parse(text);
        assertEquals(parsed, v, 1e-9);
        assertEquals(stored, o.store(v));
        assertEquals(shown, o.display(v));
    }

    @ParameterizedTest(name = "{0}")
    @CsvSource({"step 0.5 stores 1.0, 0.5, 1, 1.0", "step 1 stores 3, 1, 3, 3", "default of step 0.5, 0.5, 3, 3.0"})
    void storedDefaultsUseTheSliderFormat(String name, double step, double value, String text) {
        assertEquals(text, ModuleOption.slider("k", "K", value, 0, 10, step, "").defaultValue());
    }

    @ParameterizedTest(name = "{0}")
    @CsvSource(delimiter = '|', value = {
        "bool on     | BOOL   | true  | ''",
        "bool off    | BOOL   | false | ''",
        "choice      | CHOICE | b     | a,b,c",
    })
    void choicesAndSwitchesKeepTheirDefaults(String name, ModuleOption.Kind kind, String def, String choices) {
        ModuleOption o = kind == ModuleOption.Kind.BOOL ? ModuleOption.bool("k", "K", Boolean.parseBoolean(def))
                : ModuleOption.choice("k", "K", def, choices.split(","));
        assertEquals(kind, o.kind());
        assertEquals(def, o.defaultValue());
        assertEquals(kind == ModuleOption.Kind.CHOICE ? 3 : 0, o.choices().size());
        assertEquals(0, o.step());
        assertEquals("", o.unit());
    }
}
