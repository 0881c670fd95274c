object frmGallery: TfrmGallery
  Left = 0
  Top = 0
  Caption = 'QVX controls gallery'
  ClientHeight = 640
  ClientWidth = 760
  Color = clBtnFace
  Font.Charset = GB2312_CHARSET
  Font.Color = clWindowText
  Font.Height = -13
  Font.Name = 'WenQuanYi Zen Hei'
  Font.Style = []
  KeyPreview = True
  Menu = MainMenu
  Position = poDesigned
  OnCreate = FormCreate
  object grpCheckBoxes: TGroupBox
    Left = 8
    Top = 4
    Width = 232
    Height = 112
    Caption = 'TBitCheckBox'
    TabOrder = 0
    object chkUnchecked: TBitCheckBox
      Left = 10
      Top = 20
      Width = 100
      Height = 17
      Caption = '&Unchecked'
      TabOrder = 0
    end
    object chkChecked: TBitCheckBox
      Left = 10
      Top = 42
      Width = 100
      Height = 17
      Caption = '&Checked'
      State = cbChecked
      TabOrder = 1
    end
    object chkGrayed: TBitCheckBox
      Left = 10
      Top = 64
      Width = 100
      Height = 17
      AllowGrayed = True
      Caption = '&Grayed'
      State = cbGrayed
      TabOrder = 2
    end
    object chkLeft: TBitCheckBox
      Left = 120
      Top = 20
      Width = 100
      Height = 17
      Alignment = taLeftJustify
      Caption = 'Picture right'
      Checked = True
      TabOrder = 3
    end
    object chkDisabled: TBitCheckBox
      Left = 120
      Top = 42
      Width = 100
      Height = 17
      Caption = 'Disabled'
      Enabled = False
      State = cbChecked
      TabOrder = 4
    end
  end
  object grpButtons: TGroupBox
    Left = 248
    Top = 4
    Width = 256
    Height = 112
    Caption = 'TGSpeedButton, TF2Button'
    TabOrder = 1
    object sbnAdd: TGSpeedButton
      Left = 10
      Top = 22
      Width = 25
      Height = 25
      Flat = True
      GlyphIndex = 1
    end
    object sbnQuery: TGSpeedButton
      Left = 38
      Top = 22
      Width = 25
      Height = 25
      Flat = True
      GlyphIndex = 2
    end
    object sbnModify: TGSpeedButton
      Left = 66
      Top = 22
      Width = 25
      Height = 25
      Flat = True
      GlyphIndex = 3
    end
    object sbnDelete: TGSpeedButton
      Left = 94
      Top = 22
      Width = 25
      Height = 25
      Flat = True
      GlyphIndex = 4
    end
    object sbnSave: TGSpeedButton
      Left = 122
      Top = 22
      Width = 25
      Height = 25
      GlyphIndex = 6
    end
    object sbnCancel: TGSpeedButton
      Left = 150
      Top = 22
      Width = 25
      Height = 25
      Enabled = False
      GlyphIndex = 7
    end
    object sbnFirst: TGSpeedButton
      Left = 10
      Top = 50
      Width = 25
      Height = 25
      Flat = True
      GlyphIndex = 30
    end
    object sbnPrior: TGSpeedButton
      Left = 38
      Top = 50
      Width = 25
      Height = 25
      Flat = True
      GlyphIndex = 28
    end
    object sbnNext: TGSpeedButton
      Left = 66
      Top = 50
      Width = 25
      Height = 25
      Flat = True
      GlyphIndex = 29
    end
    object sbnLast: TGSpeedButton
      Left = 94
      Top = 50
      Width = 25
      Height = 25
      Flat = True
      GlyphIndex = 31
    end
    object sbnCalendar: TGSpeedButton
      Left = 122
      Top = 50
      Width = 25
      Height = 25
      GlyphIndex = 9
    end
    object sbnUnassigned: TGSpeedButton
      Left = 150
      Top = 50
      Width = 25
      Height = 25
      GlyphIndex = 41
    end
    object edtCode: TEdit
      Left = 10
      Top = 80
      Width = 120
      Height = 22
      TabOrder = 0
      Text = 'MB001'
    end
    object f2bCode: TF2Button
      Left = 0
      Top = 0
      Width = 23
      Height = 22
      F2Control = edtCode
    end
  end
  object pgcMain: TExtPageControl
    Left = 512
    Top = 4
    Width = 240
    Height = 112
    ActivePage = TbsBasic
    TabOrder = 2
    object TbsBasic: TTabSheet
      Caption = 'Basic'
      object edtInner: TEdit
        Left = 8
        Top = 8
        Width = 100
        Height = 22
        TabOrder = 0
      end
    end
    object TbsHidden: TTabSheet
      Caption = 'Hidden'
      TabVisible = False
    end
    object TbsUDF: TTabSheet
      Caption = 'UDF'
    end
    object TbsBrowse: TTabSheet
      Caption = 'Browse'
    end
  end
  object selRange: TSelectPanel
    Left = 8
    Top = 122
    Width = 353
    Height = 45
    Caption = 'TSelectPanel range'
    TabOrder = 3
  end
  object selList: TSelectPanel
    Left = 370
    Top = 122
    Width = 200
    Height = 105
    Caption = 'TSelectPanel list'
    Style = sp_Discrete
    TabOrder = 4
  end
  object selChoice: TSelectPanel
    Left = 578
    Top = 122
    Width = 174
    Height = 105
    Caption = 'TSelectPanel choice'
    Style = sp_UserChoice
    TabOrder = 5
  end
  object lblName: TLabel
    Left = 8
    Top = 180
    Width = 40
    Height = 16
    Caption = '&Name'
    FocusControl = edtName
  end
  object edtName: TEdit
    Left = 60
    Top = 176
    Width = 120
    Height = 22
    TabOrder = 6
    Text = 'edit'
  end
  object medDate: TMaskEdit
    Left = 190
    Top = 176
    Width = 100
    Height = 22
    EditMask = '9999/99/99;1; '
    TabOrder = 7
    Text = '2026/12/18'
  end
  object memNotes: TMemo
    Left = 8
    Top = 236
    Width = 150
    Height = 50
    Lines.Strings = (
      'line one'
      'line two')
    TabOrder = 8
  end
  object btnOK: TButton
    Left = 166
    Top = 236
    Width = 75
    Height = 25
    Caption = 'OK'
    Default = True
    ModalResult = 1
    TabOrder = 9
  end
  object bbnCancel: TBitBtn
    Left = 250
    Top = 236
    Width = 85
    Height = 25
    TabOrder = 10
    Kind = bkCancel
  end
  object sbnPlain: TSpeedButton
    Left = 166
    Top = 266
    Width = 60
    Height = 22
    Caption = 'Speed'
  end
  object chkStandard: TCheckBox
    Left = 250
    Top = 268
    Width = 120
    Height = 17
    Caption = '&Standard'
    State = cbChecked
    TabOrder = 11
  end
  object rgpMode: TRadioGroup
    Left = 8
    Top = 294
    Width = 140
    Height = 70
    Caption = 'Mode'
    ItemIndex = 0
    Items.Strings = (
      'First'
      'Second')
    TabOrder = 12
  end
  object cboStyle: TComboBox
    Left = 160
    Top = 296
    Width = 120
    Height = 22
    Style = csDropDownList
    Items.Strings = (
      'Y'
      'N')
    TabOrder = 13
  end
  object lstItems: TListBox
    Left = 160
    Top = 324
    Width = 120
    Height = 60
    Items.Strings = (
      'alpha'
      'beta')
    TabOrder = 14
  end
  object lvwRows: TListView
    Left = 290
    Top = 294
    Width = 180
    Height = 90
    Columns = <
      item
        Caption = 'Code'
        Width = 60
      end
      item
        Caption = 'Name'
        Width = 100
      end>
    TabOrder = 15
    ViewStyle = vsReport
  end
  object tvwTree: TTreeView
    Left = 480
    Top = 294
    Width = 130
    Height = 90
    TabOrder = 16
  end
  object pnlInfo: TPanel
    Left = 620
    Top = 294
    Width = 132
    Height = 40
    Caption = 'Panel'
    TabOrder = 17
  end
  object grdCells: TStringGrid
    Left = 8
    Top = 392
    Width = 200
    Height = 80
    ColCount = 3
    DefaultColWidth = 60
    DefaultRowHeight = 18
    RowCount = 3
    TabOrder = 18
  end
  object pgcStandard: TPageControl
    Left = 216
    Top = 392
    Width = 260
    Height = 100
    ActivePage = tbsOne
    TabOrder = 19
    object tbsOne: TTabSheet
      Caption = 'One'
    end
    object tbsTwo: TTabSheet
      Caption = 'Two'
    end
  end
  object tstTabs: TTabSet
    Left = 484
    Top = 392
    Width = 200
    Height = 21
    Tabs.Strings = (
      'First'
      'Second')
    TabIndex = 0
  end
  object cdsGallery: TClientDataSet
  end
  object dsGallery: TDataSource
    DataSet = cdsGallery
  end
  object grpData: TGroupBox
    Left = 8
    Top = 420
    Width = 744
    Height = 196
    Caption = 'Data-aware controls'
    TabOrder = 20
    object chkDataYes: TFDbCheckBox
      Left = 10
      Top = 22
      Width = 160
      Height = 17
      AutoCaption = False
      Caption = '报废数量记入已完工数量'
      DataField = 'MB001'
      DataSource = dsGallery
      TabOrder = 0
      ValueChecked = 'Y'
      ValueUnchecked = 'N'
    end
    object chkDataStd: TDBCheckBox
      Left = 10
      Top = 46
      Width = 160
      Height = 17
      Caption = 'TDBCheckBox'
      DataField = 'MB002'
      DataSource = dsGallery
      TabOrder = 1
      ValueChecked = 'Y'
      ValueUnchecked = 'N'
    end
    object edtDataName: TDBEdit
      Left = 10
      Top = 72
      Width = 160
      Height = 21
      DataField = 'NAME'
      DataSource = dsGallery
      TabOrder = 2
    end
    object cboDataKind: TDBComboBox
      Left = 10
      Top = 100
      Width = 160
      Height = 21
      DataField = 'KIND'
      DataSource = dsGallery
      Items.Strings = (
        'A'
        'B')
      TabOrder = 3
    end
    object rgpDataKind: TDBRadioGroup
      Left = 180
      Top = 16
      Width = 120
      Height = 70
      Caption = 'TDBRadioGroup'
      DataField = 'KIND'
      DataSource = dsGallery
      Items.Strings = (
        'A'
        'B')
      Values.Strings = (
        'A'
        'B')
      TabOrder = 4
    end
    object navData: TDBNavigator
      Left = 180
      Top = 100
      Width = 120
      Height = 25
      DataSource = dsGallery
      TabOrder = 5
    end
    object grdData: TwwDBGrid
      Left = 310
      Top = 16
      Width = 424
      Height = 170
      DataSource = dsGallery
      TabOrder = 6
    end
  end
  object stbStatus: TStatusBar
    Left = 0
    Top = 621
    Width = 760
    Height = 19
    Panels = <
      item
        Text = 'Ready'
        Width = 100
      end
      item
        Text = 'qvx-gallery'
        Width = 100
      end>
  end
  object MainMenu: TMainMenu
    object mnuFile: TMenuItem
      Caption = '&File'
      object mnuExit: TMenuItem
        Caption = 'E&xit'
        OnClick = mnuExitClick
      end
    end
  end
end
